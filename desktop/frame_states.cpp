#include "desktop/frame_states.h"

#include "desktop/x11.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>

namespace {

// What a desktop's frame needs beside the title: Qt's own frame on Wayland centres
// the title on the whole width and has its three buttons in the last 80 px or so, so
// the title needs as much room again on its left; openbox's usual layout has an icon
// on the left and three buttons on the right.
constexpr int kFrameButtonsRoom = 180;
// The pixel size of the title in Qt's Wayland frame; X11 window managers draw it at
// about the desktop's font size, which is smaller by default.
constexpr int kFrameTitlePixels = 14;

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply); // NOLINT(cppcoreguidelines-no-malloc): xcb replies are malloc'ed
    return atom;
}

// Before the window is mapped the window manager reads the state from the property;
// Qt keeps the states already set there when it adds its own at mapping time.
// A dialog with no window of its own to belong to is kept in the taskbar whatever
// its state asks by some window managers (mutter), so a window that belongs to none
// is typed as a normal one; its size hints keep it fixed, and Qt writes the type
// only when the flags change.
void KeepOutOfTaskbar(QWidget &window)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1,
                        &skipTaskbar);
    const xcb_atom_t type = Atom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t normal = Atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL");
    if (!window.parentWidget() && type != XCB_ATOM_NONE && normal != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 1,
                            &normal);
    xcb_flush(connection);
}

// Once the window manager has the window, it changes the state when asked by a
// message to the root window (the freedesktop window-manager hints' way).
void AskSkipTaskbar(QWidget &window, bool skip)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    const xcb_window_t root = geometry ? geometry->root : xcb_window_t{XCB_NONE};
    std::free(geometry); // NOLINT(cppcoreguidelines-no-malloc): xcb replies are malloc'ed
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE || root == XCB_NONE)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = state;
    message.data.data32[0] = skip ? 1 : 0; // add or remove
    message.data.data32[1] = skipTaskbar;
    message.data.data32[3] = 1; // asked by the application
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message)); // NOLINT: the event's raw bytes
    xcb_flush(connection);
}

// Withdraws a maximize or full-screen request on the window's Wayland toplevel.
// Qt sends a request only for a state that differs from the compositor's last word,
// so it would send nothing while the compositor has not answered the first request
// yet. Sent right behind Qt's own request, in the same message, the compositor sees
// both before it answers, and answers with the window as it was; a second answer is
// harmless. Through the toplevel that Qt's Wayland plugin hands out, with the client
// library that the plugin has loaded, so that X11 runs load nothing for it.
void WithdrawOnWayland(QWindow &window)
{
    if (QGuiApplication::platformName() != "wayland")
        return;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    void *toplevel = native ? native->nativeResourceForWindow("xdg_toplevel", &window) : nullptr;
    if (!toplevel)
        return;
    using MarshalArray = void (*)(void *proxy, std::uint32_t opcode, void *arguments);
    static const auto marshal = [] {
        void *library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym's answer
        return library ? reinterpret_cast<MarshalArray>(dlsym(library, "wl_proxy_marshal_array"))
                       : nullptr;
    }();
    if (!marshal)
        return;
    // xdg_toplevel's requests unset_maximized and unset_fullscreen, which take no
    // arguments (xdg-shell, stable since version 1).
    constexpr std::uint32_t kUnsetMaximized = 10;
    constexpr std::uint32_t kUnsetFullScreen = 12;
    marshal(toplevel, kUnsetMaximized, nullptr);
    marshal(toplevel, kUnsetFullScreen, nullptr);
}

} // namespace

void HoldToFixedFrame(QWidget &window)
{
    QWindow *handle = window.windowHandle();
    if (!handle)
        return;
    QObject::connect(handle, &QWindow::windowStateChanged, &window,
                     [handle](Qt::WindowState state) {
                         if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen) {
                             WithdrawOnWayland(*handle);
                             handle->setWindowStates(Qt::WindowNoState);
                         }
                     });
}

void KeepOutOfTaskbarWhileShown(QWidget &window)
{
    KeepOutOfTaskbar(window);
    const QWindow *handle = window.windowHandle();
    if (!handle || !X11Connection())
        return;
    QObject::connect(handle, &QWindow::windowStateChanged, &window,
                     [&window, minimized = false](Qt::WindowState state) mutable {
                         if ((state == Qt::WindowMinimized) != minimized) {
                             minimized = state == Qt::WindowMinimized;
                             AskSkipTaskbar(window, !minimized);
                         }
                     });
}

void FitAttentionFrame(QMessageBox &box)
{
    // The box sizes itself to its text as it is shown, and at least to its layout's
    // minimum width; its own guess of the title's width counts too little for the
    // frame's buttons. The room is asked for by the button row, which spans the box:
    // a minimum width on the label would replace the width of its text in the box's
    // measure, and a longer text would then be cut instead of widening or wrapping.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    titleFont.setPixelSize(std::max(QFontInfo(titleFont).pixelSize(), kFrameTitlePixels));
    const int title = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle());
    auto *buttons = box.findChild<QDialogButtonBox *>("qt_msgbox_buttonbox");
    if (buttons && box.layout()) {
        const QMargins margins = box.layout()->contentsMargins();
        buttons->setMinimumWidth(title + kFrameButtonsRoom - margins.left() - margins.right());
    }
    box.winId();
    HoldToFixedFrame(box);
}
