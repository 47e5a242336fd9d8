// Asks an X11 window to close, as a window manager's close button does: a
// WM_DELETE_WINDOW message. Usage: wm_close WINDOW_ID
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Asks the X server for the number it gives a name. The 0 lets the server create the atom if it
// does not exist yet. No reply yields XCB_ATOM_NONE, and the reply belongs to the caller, who must
// free it.
xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply); // NOLINT(cppcoreguidelines-no-malloc): xcb replies are malloc'ed
    return atom;
}

} // namespace

// cppcheck-suppress constParameter ; main's own signature
int main(int argc, char *argv[])
{
    if (argc != 2) {
        static_cast<void>(std::fputs("usage: wm_close WINDOW_ID\n", stderr));
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    // xcb_connect does not return null on failure, so the connection has to be asked for its
    // error.
    if (xcb_connection_has_error(connection)) {
        static_cast<void>(std::fputs("wm_close: cannot open the display\n", stderr));
        return 1;
    }
    // Base 0 takes the prefix into account, so 0x1a and 26 name the same window.
    const auto window = static_cast<xcb_window_t>(std::stoul(argv[1], nullptr, 0)); // NOLINT
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    // The message data is read as 32-bit items, which is what data32 fills.
    event.format = 32;
    event.window = window;
    // The type only says that this is a window manager protocol message; the first data item says
    // which protocol.
    event.type = Atom(connection, "WM_PROTOCOLS");
    event.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_void_cookie_t sent =
        xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char *>(&event)); // NOLINT: raw bytes
    // Waits for the server's verdict, so the message has reached the server before the connection
    // closes. Null means that it was accepted; a window that does not exist comes back as an
    // error.
    xcb_generic_error_t *error = xcb_request_check(connection, sent);
    if (error) {
        static_cast<void>(std::fprintf(stderr, "wm_close: X error %d\n", error->error_code));
        std::free(error); // NOLINT(cppcoreguidelines-no-malloc)
        xcb_disconnect(connection);
        return 1;
    }
    xcb_disconnect(connection);
    return 0;
}
