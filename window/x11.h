#pragma once

struct xcb_connection_t;

// Qt's X11 connection when the window system is X11, else null (other platform
// plugins may offer the interface without a connection behind it).
xcb_connection_t *X11Connection();
