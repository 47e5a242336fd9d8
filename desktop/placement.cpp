#include "desktop/placement.h"

#include "desktop/x11.h"

#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <span>
#include <string>
#include <vector>

namespace {

// A window manager answers at once; this only bounds the wait for one that does not.
constexpr std::chrono::milliseconds kLongestWait{100};

template <typename Reply>
struct FreeReply {
    void operator()(Reply *reply) const { std::free(reply); } // NOLINT: xcb replies are malloc'ed
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

struct ConnectionCloser {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

enum AtomName {
    SupportingWmCheckAtom,
    SupportedAtom,
    RequestFrameExtentsAtom,
    FrameExtentsAtom,
    AtomCount
};
using Atoms = std::array<xcb_atom_t, AtomCount>;

Atoms InternAtoms(xcb_connection_t *connection)
{
    constexpr std::array<const char *, AtomCount> kNames{
        "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
        "_NET_FRAME_EXTENTS"};
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
    for (std::size_t i = 0; i < AtomCount; ++i)
        cookies.at(i) = xcb_intern_atom(
            connection, 0, static_cast<std::uint16_t>(qstrlen(kNames.at(i))), kNames.at(i));
    Atoms atoms{};
    for (std::size_t i = 0; i < AtomCount; ++i) {
        const ReplyPtr<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies.at(i), nullptr));
        atoms.at(i) = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return atoms;
}

xcb_get_property_cookie_t AskProperty(xcb_connection_t *connection, xcb_window_t window,
                                      xcb_atom_t property, xcb_atom_t type, std::uint32_t longs)
{
    return xcb_get_property(connection, 0, window, property, type, 0, longs);
}

// The 32-bit values of a property, empty when the window or the property is missing.
std::vector<std::uint32_t> Values(xcb_connection_t *connection, xcb_get_property_cookie_t cookie)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32)
        return {};
    const std::span<const std::uint32_t> values(
        static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get())),
        static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4);
    return {values.begin(), values.end()};
}

// A window manager is running and follows the hints when the root names a check
// window that names itself (a stale name outlives a window manager that has gone),
// and the root's list of supported hints has both frame hints.
bool FollowsFrameHints(xcb_connection_t *connection, xcb_window_t root, const Atoms &atoms)
{
    if (std::find(atoms.begin(), atoms.end(), XCB_ATOM_NONE) != atoms.end())
        return false;
    const auto rootCheck =
        AskProperty(connection, root, atoms[SupportingWmCheckAtom], XCB_ATOM_WINDOW, 1);
    const auto supported = AskProperty(connection, root, atoms[SupportedAtom], XCB_ATOM_ATOM, 4096);
    const std::vector<std::uint32_t> checkWindow = Values(connection, rootCheck);
    const std::vector<std::uint32_t> hints = Values(connection, supported);
    if (checkWindow.size() != 1)
        return false;
    const std::vector<std::uint32_t> named =
        Values(connection, AskProperty(connection, checkWindow[0], atoms[SupportingWmCheckAtom],
                                       XCB_ATOM_WINDOW, 1));
    const auto has = [&hints](xcb_atom_t atom) {
        return std::find(hints.begin(), hints.end(), atom) != hints.end();
    };
    return named == checkWindow && has(atoms[RequestFrameExtentsAtom]) &&
           has(atoms[FrameExtentsAtom]);
}

// Left, right, top and bottom, in device pixels, once the window manager has set them.
std::vector<std::uint32_t> FrameExtents(xcb_connection_t *connection, xcb_window_t window,
                                        const Atoms &atoms)
{
    std::vector<std::uint32_t> extents = Values(
        connection, AskProperty(connection, window, atoms[FrameExtentsAtom], XCB_ATOM_CARDINAL, 4));
    if (extents.size() != 4)
        extents.clear();
    return extents;
}

// Asks the window manager for the frame it would give the window and waits for the
// answer. On a connection of its own, to the display that Qt's is on: Qt's connection
// has a thread of its own that takes every event, and this must see the property
// change.
std::vector<std::uint32_t> RequestFrameExtents(xcb_window_t window, xcb_window_t root,
                                               const Atoms &atoms)
{
    const std::string display = X11DisplayName();
    const std::unique_ptr<xcb_connection_t, ConnectionCloser> own(
        xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr));
    xcb_connection_t *connection = own.get();
    if (xcb_connection_has_error(connection))
        return {};
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = atoms[RequestFrameExtentsAtom];
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&request)); // NOLINT: the event's raw bytes
    // Already there when an earlier request was answered: the check comes after the
    // mask is set, so that no answer in between goes unseen.
    std::vector<std::uint32_t> extents = FrameExtents(connection, window, atoms);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + kLongestWait;
    while (extents.empty() && !xcb_connection_has_error(connection)) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const bool answer =
                (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                reinterpret_cast<xcb_property_notify_event_t *>(event)->atom == // NOLINT
                    atoms[FrameExtentsAtom];
            std::free(event); // NOLINT(cppcoreguidelines-no-malloc): xcb events are malloc'ed
            if (answer)
                extents = FrameExtents(connection, window, atoms);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (!extents.empty() || left.count() <= 0)
            break;
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&readable, 1, static_cast<int>(left.count()));
    }
    return extents;
}

} // namespace

std::optional<QMargins> FrameBeforeMapping(QWidget &window)
{
    const auto id = static_cast<xcb_window_t>(window.winId());
    const QMargins known(window.geometry().left() - window.frameGeometry().left(),
                         window.geometry().top() - window.frameGeometry().top(),
                         window.frameGeometry().right() - window.geometry().right(),
                         window.frameGeometry().bottom() - window.geometry().bottom());
    const std::optional<QMargins> qtKnows =
        known.isNull() ? std::nullopt : std::optional<QMargins>(known);
    xcb_connection_t *connection = known.isNull() ? X11Connection() : nullptr;
    if (!connection)
        return qtKnows;

    // The geometry's round trip also makes sure that the window exists on the server
    // before another connection names it.
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!geometry)
        return std::nullopt;
    const Atoms atoms = InternAtoms(connection);
    if (!FollowsFrameHints(connection, geometry->root, atoms))
        return std::nullopt;
    const std::vector<std::uint32_t> extents = RequestFrameExtents(id, geometry->root, atoms);
    if (std::all_of(extents.begin(), extents.end(), [](std::uint32_t side) { return side == 0; }))
        return std::nullopt;
    const double ratio = window.devicePixelRatioF();
    const auto logical = [ratio](std::uint32_t pixels) {
        return static_cast<int>(std::lround(pixels / ratio));
    };
    return QMargins(logical(extents[0]), logical(extents[2]), logical(extents[1]),
                    logical(extents[3]));
}

void ShowWithCentreGravity(QWidget &window)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection) {
        window.show();
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    // ICCCM 4.1.2.3: WM_NORMAL_HINTS is 18 values, the flags first and the gravity last.
    constexpr std::uint32_t kHintsLongs = 18;
    constexpr std::size_t kGravity = 17;
    constexpr std::uint32_t kGravityGiven = 1U << 9; // PWinGravity
    xcb_grab_server(connection);
    window.show();
    std::vector<std::uint32_t> hints =
        Values(connection, AskProperty(connection, id, XCB_ATOM_WM_NORMAL_HINTS,
                                       XCB_ATOM_WM_SIZE_HINTS, kHintsLongs));
    if (hints.size() == kHintsLongs) {
        hints[0] |= kGravityGiven;
        hints[kGravity] = XCB_GRAVITY_CENTER;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, kHintsLongs, hints.data());
    }
    xcb_ungrab_server(connection);
    xcb_flush(connection);
}
