/*
 * Lends callers Qt's own xcb connection, which Qt owns and they must not disconnect, and names the
 * display for opening another.
 */
#include "desktop/x11.h"

#include "desktop/display.h"

#include <QGuiApplication>

xcb_connection_t *X11Connection()
{
    if (QGuiApplication::platformName() != "xcb")
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

std::string X11DisplayName()
{
    return RequestedDisplay().display;
}
