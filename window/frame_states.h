#pragma once

class QMessageBox;
class QWidget;

// Holds a fixed-size top-level window to the states its frame allows, whatever the
// desktop asks, and keeps it out of the taskbar while it is shown:
// - a request to maximize it or make it full screen (from Qt's own frame on Wayland,
//   which has those buttons whatever the window's flags say, or from the desktop) is
//   taken back at once, so that the window keeps its size; on Wayland the request is
//   withdrawn in the same message to the compositor, which then never asks for a size
//   that the window could not take;
// - on X11, while it is minimized it shows in the taskbar, so that a window manager
//   that offers minimize whatever the hints say (openbox) leaves a way back to it.
// Must run before the window is first shown; creates its native window.
void HoldToFixedFrame(QWidget &window);

// The attention box's frame: wide enough for the desktop's frame to show the title
// whole beside its buttons, and held to the states as the window is. Before the box
// is shown; its text, button and behaviour stay as they are.
void FitAttentionFrame(QMessageBox &box);
