#pragma once

#include <QMargins>

#include <optional>

class QWidget;

// The frame that the window manager will put around a top-level window not yet shown,
// in the window's logical pixels, so that the window can be placed by its outer size
// before it first appears. Under X11 it asks a window manager that follows the
// freedesktop hints (_NET_REQUEST_FRAME_EXTENTS) and waits a bounded time for the
// answer. None when the frame is not known before the window shows: no window manager,
// one that does not answer (KWin) or answers with an empty frame (mutter 44 and later,
// whose frames another client draws), or a platform that places windows itself
// (Wayland), unless Qt already knows the frame.
std::optional<QMargins> FrameBeforeMapping(QWidget &window);

// Shows a top-level window placed by its client area whose frame was not known before,
// with centre gravity in its size hints (ICCCM 4.1.2.3): a window manager then puts the
// frame's centre where the window's centre was asked to be, so that a window centred
// by its client area is centred by its frame. Qt writes the hints again as it maps the
// window, with a gravity of its own; the server is held meanwhile, so that the window
// manager reads them only once the gravity is centre again. Elsewhere than on X11 it
// only shows the window.
void ShowWithCentreGravity(QWidget &window);
