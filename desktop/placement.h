#pragma once

#include <QMargins>

class QWidget;

// The frame that the window manager will put around a top-level window not yet shown,
// in the window's logical pixels, so that the window can be placed by its outer size
// before it first appears. Under X11 it asks a window manager that follows the
// freedesktop hints (_NET_REQUEST_FRAME_EXTENTS) and waits a bounded time for the
// answer; with no window manager, one that does not follow them, or on a platform
// that places windows itself (Wayland), the frame is empty or what Qt already knows.
QMargins FrameBeforeMapping(QWidget &window);
