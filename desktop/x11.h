#pragma once

#include <string>

struct xcb_connection_t;

// Qt's X11 connection when the window system is X11, else null (other platform
// plugins may offer the interface without a connection behind it).
xcb_connection_t *X11Connection();

// The name of the X display that Qt's connection is opened on, where Qt takes it
// from: the -display argument, else DISPLAY. Empty when neither names one.
std::string X11DisplayName();
