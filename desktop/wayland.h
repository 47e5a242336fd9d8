#pragma once

class QWindow;

// The few Wayland requests the program makes beside Qt's, on the objects that Qt's
// Wayland plugin hands out, through the client library that the plugin has loaded:
// X11 runs load nothing for them, and the build needs none of Wayland's development
// files.

// Whether Qt runs on Wayland.
bool OnWayland();

// Asks the compositor to take the window out of the maximized and full-screen states
// (xdg_toplevel.unset_maximized and unset_fullscreen), whatever Qt believes they are.
void WithdrawLargeStates(QWindow &window);

// Keeps the window's surface out of the taskbar where the compositor offers KDE's
// Plasma shell (org_kde_plasma_shell, set_skip_taskbar: KWin 5.27, 6.3 and 6.7 offer it
// to any client; the desktop entry names it in X-KDE-Wayland-Interfaces too, for a KWin
// that keeps it to the programs whose entry does); elsewhere it does nothing. Called
// again once Qt has given the window a new surface.
void SkipTaskbarOnPlasma(QWindow &window);

// Maps the window anew, as a new toplevel of the same window, at its own size and in no
// state: Wayland has no request to bring back a minimized window, and a new toplevel is
// never minimized. The old toplevel is first unmapped by a null buffer, so that the
// compositor lets go of its last buffer at once, however often the window is mapped anew.
void MapAnew(QWindow &window);
