#include "window/look.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <xcb/xcb.h>

namespace {

QString ShippedFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(":/anton-latin-400-normal.woff2");
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.front();
    }();
    return family;
}

// The X11 connection when the window is on an X display, else null (other platform
// plugins may offer the interface without a connection behind it).
xcb_connection_t *X11Connection()
{
    if (QGuiApplication::platformName() != "xcb")
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply); // NOLINT(cppcoreguidelines-no-malloc): xcb replies are malloc'ed
    return atom;
}

} // namespace

QFont ImpactFont(double pointSize)
{
    // Asking for Impact on a system without it lets fontconfig search for a substitute,
    // which costs time at start-up and may pick anything, even a symbol face: ask for
    // it only where it is installed, with the shipped face as the next choice.
    static const QStringList families = QFontDatabase::hasFamily("Impact")
                                            ? QStringList{"Impact", ShippedFamily()}
                                            : QStringList{ShippedFamily()};
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    return font;
}

QFont DefaultFont()
{
    QFont font;
    font.setFamilies({"DejaVu Sans", "Sans Serif"});
    font.setPointSizeF(7.5);
    return font;
}

QIcon ConverterIcon()
{
    return {QPixmap(":/converter.png")};
}

void SendPendingRequests()
{
    if (xcb_connection_t *connection = X11Connection())
        xcb_flush(connection);
}

void KeepOutOfTaskbar(QWidget &window)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return;
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    // Qt keeps the states already set here when it adds its own at mapping time.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window.winId()),
                        state, XCB_ATOM_ATOM, 32, 1, &skipTaskbar);
    xcb_flush(connection);
}
