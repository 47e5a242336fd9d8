// Asks the window manager to change an X11 window's state, as another client (a
// pager, a taskbar, a script) does, through messages to the root window:
//   wm_request WINDOW_ID maximize     _NET_WM_STATE adding MAXIMIZED_VERT and _HORZ
//   wm_request WINDOW_ID fullscreen   _NET_WM_STATE adding FULLSCREEN
//   wm_request WINDOW_ID iconify      WM_CHANGE_STATE, IconicState (ICCCM 4.1.4)
//   wm_request WINDOW_ID activate     _NET_ACTIVE_WINDOW, from a pager
//   wm_request WINDOW_ID close        _NET_CLOSE_WINDOW, from a pager
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply); // NOLINT(cppcoreguidelines-no-malloc): xcb replies are malloc'ed
    return atom;
}

// The message of a verb, or false for a verb not known.
bool Message(xcb_connection_t *connection, const std::string &verb,
             xcb_client_message_event_t &event)
{
    constexpr std::uint32_t kAdd = 1;
    constexpr std::uint32_t kFromPager = 2;
    constexpr std::uint32_t kIconicState = 3;
    if (verb == "maximize" || verb == "fullscreen") {
        event.type = Atom(connection, "_NET_WM_STATE");
        event.data.data32[0] = kAdd;
        if (verb == "maximize") {
            event.data.data32[1] = Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
            event.data.data32[2] = Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
        } else {
            event.data.data32[1] = Atom(connection, "_NET_WM_STATE_FULLSCREEN");
        }
        event.data.data32[3] = kFromPager;
    } else if (verb == "iconify") {
        event.type = Atom(connection, "WM_CHANGE_STATE");
        event.data.data32[0] = kIconicState;
    } else if (verb == "activate" || verb == "close") {
        event.type =
            Atom(connection, verb == "activate" ? "_NET_ACTIVE_WINDOW" : "_NET_CLOSE_WINDOW");
        event.data.data32[0] = verb == "activate" ? kFromPager : XCB_CURRENT_TIME;
        event.data.data32[1] = verb == "activate" ? XCB_CURRENT_TIME : kFromPager;
    } else {
        return false;
    }
    return true;
}

} // namespace

// cppcheck-suppress constParameter ; main's own signature
int main(int argc, char *argv[])
{
    if (argc != 3) {
        static_cast<void>(std::fputs(
            "usage: wm_request WINDOW_ID maximize|fullscreen|iconify|activate|close\n", stderr));
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        static_cast<void>(std::fputs("wm_request: cannot open the display\n", stderr));
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(std::stoul(argv[1], nullptr, 0)); // NOLINT
    if (!Message(connection, argv[2], event)) { // NOLINT(cppcoreguidelines-pro-bounds-*)
        static_cast<void>(std::fprintf(stderr, "wm_request: no such request: %s\n", argv[2]));
        xcb_disconnect(connection);
        return 2;
    }
    const xcb_void_cookie_t sent = xcb_send_event_checked(
        connection, 0, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char *>(&event)); // NOLINT: the event's raw bytes
    xcb_generic_error_t *error = xcb_request_check(connection, sent);
    if (error) {
        static_cast<void>(std::fprintf(stderr, "wm_request: X error %d\n", error->error_code));
        std::free(error); // NOLINT(cppcoreguidelines-no-malloc)
        xcb_disconnect(connection);
        return 1;
    }
    xcb_disconnect(connection);
    return 0;
}
