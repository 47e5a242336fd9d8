#pragma once

class QMessageBox;
class QWidget;

// Holds a fixed-size top-level window to its size whatever the desktop asks: a
// request to maximize it or make it full screen (from Qt's own frame on Wayland, which
// has those buttons whatever the window's flags say, or from the desktop) is taken
// back at once. On Wayland the request is withdrawn in the same message to the
// compositor, which then never asks for a size that the window could not take. Runs
// once the window has its native window, before it is first shown.
void HoldToFixedFrame(QWidget &window);

// Keeps a top-level window out of the taskbar while it is shown, on X11 (Wayland has
// no such hint). While it is minimized it shows there, so that a window manager that
// offers minimize whatever the hints say (openbox) leaves a way back to it. Runs once
// the window has its native window, before it is first shown.
void KeepOutOfTaskbarWhileShown(QWidget &window);

// The attention box's frame: wide enough for the desktop's frame to show the title
// whole beside its buttons, and held to the states as the window is. Before the box
// is shown; its text, button and behaviour stay as they are.
void FitAttentionFrame(QMessageBox &box);
