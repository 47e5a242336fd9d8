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
    QFont font;
    // Asking for Impact alone on a system without it lets fontconfig substitute
    // anything, even a symbol face; the shipped face must be the next choice.
    font.setFamilies({"Impact", ShippedFamily()});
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
    return {QPixmap(":/converter.xpm")};
}

void KeepOutOfTaskbar(QWidget &window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t *connection = x11->connection();
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    // Qt keeps the states already set here when it adds its own at mapping time.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window.winId()),
                        state, XCB_ATOM_ATOM, 32, 1, &skipTaskbar);
    xcb_flush(connection);
}
