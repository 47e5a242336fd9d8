#pragma once

class QWidget;

// Holds a fixed-size top-level window to its size whatever the desktop asks: a
// request to maximize it or make it full screen (from Qt's own frame on Wayland, which
// has those buttons whatever the window's flags say, or from the desktop's keys and
// menus) is taken back at once. On Wayland a request of the program's own is withdrawn
// in the same message to the compositor; a state that the compositor chose itself, and
// that Qt has already acknowledged, is left by mapping the window anew, with no frame
// committed in that state, so that no frame is ever at a size the state does not
// allow. Runs once the window has its native window, before it is first shown.
void HoldToFixedFrame(QWidget &window);

// Keeps a top-level window out of the taskbar while it is shown: on X11 through its
// state; while it is minimized it shows there, so that a window manager that offers
// minimize whatever the hints say (openbox) leaves a way back to it. On Wayland
// through KWin's Plasma shell where the compositor offers it (xdg-shell has no such
// request), always: minimized, it comes back through the window switcher (Alt+Tab).
// Runs once the window has its native window, before it is first shown.
void KeepOutOfTaskbarWhileShown(QWidget &window);

// A close of the window from the desktop (its frame's button, a shortcut) ends the
// program on Wayland even while the attention box is up, as on X11, where Qt would
// drop it. Runs once the window has its native window.
void EndOnCloseWhileBlocked(QWidget &window);

// The attention box's frame, held to the states as the window is. On Wayland it is
// out of KWin's taskbar as the window is, and a minimized box comes back (Wayland
// tells no client it was minimized), so the window never sits there taking no input
// with no box in view. Before the box is shown.
void HoldAttentionFrame(QWidget &box);
