#include "desktop/frame_states.h"

#include "desktop/wayland.h"
#include "desktop/x11.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface_p.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>

namespace {

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply); // NOLINT(cppcoreguidelines-no-malloc): xcb replies are malloc'ed
    return atom;
}

// The window's X11 connection and id, with the atoms of its skip-taskbar state; none
// off X11 or where the server has no such atoms.
struct SkipTaskbarState {
    // cppcheck 2.10 misses its reads below, where locals bear the same name.
    // cppcheck-suppress unusedStructMember
    xcb_connection_t *connection;
    xcb_window_t window;
    xcb_atom_t state;
    xcb_atom_t skipTaskbar;
};

std::optional<SkipTaskbarState> SkipTaskbarStateOf(QWidget &window)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return std::nullopt;
    const SkipTaskbarState target{connection, static_cast<xcb_window_t>(window.winId()),
                                  Atom(connection, "_NET_WM_STATE"),
                                  Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR")};
    if (target.state == XCB_ATOM_NONE || target.skipTaskbar == XCB_ATOM_NONE)
        return std::nullopt;
    return target;
}

// Before the window is mapped the window manager reads the state from the property;
// Qt keeps the states already set there when it adds its own at mapping time.
// A dialog with no window of its own to belong to is kept in the taskbar whatever
// its state asks by some window managers (mutter), so a window that belongs to none
// is typed as a normal one; its size hints keep it fixed, and Qt writes the type
// only when the flags change.
void KeepOutOfTaskbar(QWidget &window)
{
    const std::optional<SkipTaskbarState> target = SkipTaskbarStateOf(window);
    if (!target)
        return;
    xcb_connection_t *connection = target->connection;
    const xcb_window_t id = target->window;
    const xcb_atom_t state = target->state;
    const xcb_atom_t skipTaskbar = target->skipTaskbar;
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
    const std::optional<SkipTaskbarState> target = SkipTaskbarStateOf(window);
    if (!target)
        return;
    xcb_connection_t *connection = target->connection;
    const xcb_window_t id = target->window;
    const xcb_atom_t state = target->state;
    const xcb_atom_t skipTaskbar = target->skipTaskbar;
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    const xcb_window_t root = geometry ? geometry->root : xcb_window_t{XCB_NONE};
    std::free(geometry); // NOLINT(cppcoreguidelines-no-malloc): xcb replies are malloc'ed
    if (root == XCB_NONE)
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

// Qt acknowledges each state the compositor asks for before the program hears of it
// (Qt 6.4 to 6.11 alike), so a maximized or full-screen state that the compositor
// chose itself (weston's Super+Shift+M and Super+Shift+F, a window menu) is already
// acknowledged when Qt reports it. No frame may then be committed at the window's own
// size: weston 10 takes one in the maximized state for a protocol error and ends the
// program. Nor does weston answer a withdrawal of a state acknowledged but not yet
// committed (it compares the request with the state last committed and finds nothing
// to change), so the window would never get back. So no frame is painted, and the
// window is mapped anew, as a new toplevel of its own size and in no state; the
// compositor places it again. Qt reports every configure it applies as a spontaneous
// window-state change of the window, with the states that the compositor gave. That
// report comes from the event loop, after Qt applied the configure: a paint of Qt's that
// is waiting for a free buffer when the configure comes commits its frame first, so each
// window mapped anew gives its buffers back at once (MapAnew), and Qt never has to wait
// for one, however fast the desktop's keys come.
class MappedAnewFromLargeStates final : public QObject {
public:
    explicit MappedAnewFromLargeStates(QWidget &window, QWindow &handle)
        : QObject(&window), m_window(window)
    {
        // Out of Qt's handling of the change; the state is none again before the new
        // toplevel is made, which takes the window's state as it is then.
        m_later.setSingleShot(true);
        m_later.setInterval(0);
        QObject::connect(&m_later, &QTimer::timeout, this, [this, &handle] {
            MapAnew(handle);
            m_window.setUpdatesEnabled(true);
        });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *handle = qobject_cast<QWindow *>(watched);
        if (event->type() != QEvent::WindowStateChange || !event->spontaneous() || !handle ||
            !(handle->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)) ||
            !m_window.updatesEnabled())
            return false;
        m_window.setUpdatesEnabled(false);
        m_later.start();
        return false;
    }

private:
    QWidget &m_window;
    QTimer m_later;
};

// A single-shot timer of no interval, the context's child, that makes CALL once the
// event loop is back, out of whatever handling started it.
QTimer &Later(QObject &context, const std::function<void()> &call)
{
    auto *timer = new QTimer(&context); // owned by the context
    timer->setSingleShot(true);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, &context, call);
    return *timer;
}

// Ends the program when the desktop closes the window while the attention box blocks
// it: Qt drops a close of a window that a modal window blocks, and on Wayland nothing
// else would end it. The box's own loop returns with the others.
class CloseWhileBlocked final : public QWindowSystemEventHandler {
public:
    explicit CloseWhileBlocked(QWindow &window) : m_window(&window) {}

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent *event) override
    {
        const auto *close = event->type == QWindowSystemInterfacePrivate::Close
                                ? dynamic_cast<QWindowSystemInterfacePrivate::CloseEvent *>(event)
                                : nullptr;
        if (close && m_window && close->window == m_window && QGuiApplication::modalWindow() &&
            QGuiApplication::modalWindow() != m_window) {
            QCoreApplication::exit(0);
            return true;
        }
        return QWindowSystemEventHandler::sendEvent(event);
    }

private:
    QPointer<QWindow> m_window;
};

// KWin lists a window in its taskbar from the moment it maps it: the Plasma surface is
// asked for as Qt makes the window's toplevel, before its first frame.
void KeepOffPlasmaTaskbar(QWindow &window)
{
    QObject::connect(&window, &QWindow::visibleChanged, &window, [&window](bool visible) {
        if (visible)
            SkipTaskbarOnPlasma(window);
    });
}

} // namespace

void HoldToFixedFrame(QWidget &window)
{
    QWindow *handle = window.windowHandle();
    if (!handle)
        return;
    // On Wayland the withdrawal goes out at once, in the same message as Qt's own request
    // where the program asked (Qt's frame), so that the compositor sees both before it
    // answers; Qt sends a request only for a state that differs from the compositor's
    // last word, and would send none then. The window's state is set back only once
    // the filter has seen the state that the compositor gave, which Qt reports after
    // this signal, in its window-state change event.
    const bool wayland = OnWayland();
    if (wayland)
        handle->installEventFilter(new MappedAnewFromLargeStates(window, *handle)); // window's
    QTimer &reset = Later(*handle, [handle] { handle->setWindowStates(Qt::WindowNoState); });
    QObject::connect(handle, &QWindow::windowStateChanged, &window,
                     [handle, wayland, &reset](Qt::WindowState state) {
                         if (state != Qt::WindowMaximized && state != Qt::WindowFullScreen)
                             return;
                         if (!wayland) {
                             handle->setWindowStates(Qt::WindowNoState);
                             return;
                         }
                         WithdrawLargeStates(*handle);
                         reset.start();
                     });
}

void EndOnCloseWhileBlocked(QWidget &window)
{
    QWindow *handle = window.windowHandle();
    if (!handle || !OnWayland())
        return;
    static CloseWhileBlocked *installed = nullptr;
    if (installed)
        return;
    static CloseWhileBlocked handler(*handle);
    installed = &handler;
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(installed);
    QObject::connect(handle, &QObject::destroyed, [] {
        QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(installed);
    });
}

void KeepOutOfTaskbarWhileShown(QWidget &window)
{
    KeepOutOfTaskbar(window);
    QWindow *handle = window.windowHandle();
    if (handle && OnWayland())
        KeepOffPlasmaTaskbar(*handle);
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

void HoldAttentionFrame(QWidget &box)
{
    // Its native window now, for the states below. winId() marks the box a native
    // widget, and Qt then makes every other child of the window it belongs to native
    // too (seen on Qt 6.4 to 6.11), each field and label a window of its own: on
    // Wayland a subsurface, which mutter 51 shows broken once the window has been
    // minimized and brought back. Qt leaves them alone while the application asks it to.
    const bool siblings = QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    box.winId();
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, siblings);
    HoldToFixedFrame(box);
    QWindow *handle = box.windowHandle();
    if (!handle || !OnWayland())
        return;
    KeepOffPlasmaTaskbar(*handle);
    // Wayland tells no client that its window was minimized, and has no request to bring
    // it back. Minimized by Qt's own frame (weston, mutter), the box is mapped anew at
    // once; minimized by the compositor's frame (KWin), it is mapped anew as soon as the
    // window it blocks is made active, as KWin does once the box is gone, or as a click
    // on the window does. Either way the window never sits there taking no input with
    // no box in view. Later, out of the frame's own click handling.
    QTimer &minimized = Later(box, [handle] { MapAnew(*handle); });
    QObject::connect(handle, &QWindow::windowStateChanged, &box,
                     [&minimized](Qt::WindowState state) {
                         if (state == Qt::WindowMinimized)
                             minimized.start();
                     });
    // Only while the window keeps the focus: the compositor may hand it the focus for
    // the moment between the box's old toplevel and its new one.
    QWidget *owner = box.parentWidget();
    const auto ownerFocused = [&box, owner] {
        return box.isVisible() && owner && QGuiApplication::focusWindow() &&
               QGuiApplication::focusWindow() == owner->windowHandle();
    };
    // A click that gives the window the focus again right after the box was mapped anew
    // (the second click of a double click on the window's title, under mutter) can come
    // before Qt ever saw the new box focused: Qt then sees no change of focus, and the
    // window would keep the keyboard. So once more, a moment later, if the window still
    // has it; only once, so that a compositor that never focuses the box is not asked
    // again and again.
    auto *settle = new QTimer(&box); // owned by the box
    settle->setSingleShot(true);
    settle->setInterval(250);
    QObject::connect(settle, &QTimer::timeout, &box, [handle, ownerFocused] {
        if (ownerFocused())
            MapAnew(*handle);
    });
    QTimer &blocked = Later(box, [handle, ownerFocused, settle] {
        if (ownerFocused()) {
            MapAnew(*handle);
            settle->start();
        }
    });
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &box, [&blocked, ownerFocused] {
        if (ownerFocused())
            blocked.start();
    });
}
