// Measures a desktop program from outside, as its user waits for it: starts it, notes
// when its first top-level window is mapped on the X display, then reads that window's
// own pixels every half millisecond until SETTLE_MS after the map. The last picture is
// the settled window; the finished frame is the first picture equal to it. Rectangles
// given with --mask (window coordinates, in pixels) are left out of every comparison:
// what changes by itself there, a blinking caret or a rotating banner, says nothing
// about start-up. Then it reads the CPU time the program has used so far, measures
// its CPU use over an idle period, ends it with SIGTERM and reads its peak resident
// memory. Prints one line:
//   "map_ms=... frame_ms=... frames=... start_cpu_ms=... idle_cpu_percent=...
//    peak_rss_kib=..."
// where frames counts the distinct pictures seen from the map to the finished one,
// the first counted being the window as mapped, before the program drew into it.
// Usage: launch_probe [--settle MS] [--mask X,Y,W,H]... IDLE_SECONDS PROGRAM [ARGS...]
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct Picture {
    double ms = 0; // since launch, when the reply arrived
    std::uint64_t hash = 0;
};

struct FreeDeleter {
    void operator()(void *pointer) const { std::free(pointer); } // NOLINT: xcb mallocs
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

double CpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    std::string line;
    std::getline(stat, line);
    // Fields 14 and 15 (user and system time) follow the parenthesised command name.
    const auto close = line.rfind(')');
    std::istringstream rest(line.substr(close + 2));
    long long ticks = 0;
    for (int index = 3; rest >> field; ++index) {
        if (index == 14 || index == 15)
            ticks += std::stoll(field);
        if (index == 15)
            break;
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The CPU time of all the process's threads so far, in milliseconds, from the
// scheduler's own nanosecond counts.
double CpuMs(pid_t pid)
{
    double ms = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto &task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream stat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (stat >> nanoseconds)
            ms += nanoseconds / 1e6;
    }
    return ms;
}

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits for the first window mapped as a child of the root, or gives up after timeoutMs.
xcb_window_t WaitForMap(xcb_connection_t *connection, int timeoutMs)
{
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const xcb_window_t window =
                mapped ? reinterpret_cast<xcb_map_notify_event_t *>(event)->window : 0;
            std::free(event); // NOLINT(cppcoreguidelines-no-malloc): xcb mallocs events
            if (mapped)
                return window;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0 || xcb_connection_has_error(connection))
            return 0;
        poll(&descriptor, 1, static_cast<int>(left));
    }
}

// The window's pixels with the masked rectangles blanked, hashed (FNV-1a, 64 bits).
// Zero when the window cannot be read.
std::uint64_t ReadWindow(xcb_connection_t *connection, xcb_window_t window, int width, int height,
                         const std::vector<Rect> &masks)
{
    const Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), ~0U),
        nullptr));
    if (!image)
        return 0;
    const int length = xcb_get_image_data_length(image.get());
    const int stride = height > 0 ? length / height : 0;
    const int bytesPerPixel = width > 0 ? stride / width : 0;
    std::uint8_t *data = xcb_get_image_data(image.get());
    for (const Rect &mask : masks)
        for (int y = std::max(mask.y, 0); y < std::min(mask.y + mask.height, height); ++y)
            for (int x = std::max(mask.x, 0); x < std::min(mask.x + mask.width, width); ++x)
                std::memset(data + y * stride + x * bytesPerPixel, 0,
                            static_cast<std::size_t>(bytesPerPixel));
    std::uint64_t hash = 14695981039346656037ULL;
    for (int i = 0; i < length; ++i) {
        // The fourth byte of a 32-bit pixel is padding on a 24-bit visual: leave it out.
        if (bytesPerPixel == 4 && i % 4 == 3)
            continue;
        hash = (hash ^ data[i]) * 1099511628211ULL;
    }
    return hash | 1; // never zero
}

int Usage()
{
    static_cast<void>(std::fputs(
        "usage: launch_probe [--settle MS] [--mask X,Y,W,H]... IDLE_SECONDS PROGRAM [ARGS...]\n",
        stderr));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    std::vector<Rect> masks;
    double settleMs = 1000;
    int next = 1;
    for (; next + 1 < argc && std::strncmp(argv[next], "--", 2) == 0; next += 2) {
        if (std::strcmp(argv[next], "--settle") == 0) {
            settleMs = std::stod(argv[next + 1]);
        } else if (std::strcmp(argv[next], "--mask") == 0) {
            Rect mask;
            if (std::sscanf(argv[next + 1], "%d,%d,%d,%d", &mask.x, &mask.y, &mask.width,
                            &mask.height) != 4)
                return Usage();
            masks.push_back(mask);
        } else {
            return Usage();
        }
    }
    if (argc - next < 2)
        return Usage();
    const double idleSeconds = std::stod(argv[next]);
    char **program = argv + next + 1;

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    // The server has taken the event mask once this round trip is back.
    Reply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(program[0], program);
        _exit(127);
    }
    const xcb_window_t window = WaitForMap(connection, 10000);
    const double mapMs = window ? MsSince(start) : -1;

    std::vector<Picture> pictures;
    pictures.reserve(static_cast<std::size_t>(settleMs * 2) + 16);
    // The window keeps its size: the converter's is fixed, and so is the floor's.
    const Reply<xcb_get_geometry_reply_t> geometry(
        window ? xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr)
               : nullptr);
    if (geometry) {
        Clock::time_point tick = Clock::now();
        while (MsSince(start) < mapMs + settleMs) {
            const std::uint64_t hash =
                ReadWindow(connection, window, geometry->width, geometry->height, masks);
            if (hash)
                pictures.push_back({MsSince(start), hash});
            tick += std::chrono::microseconds(500);
            std::this_thread::sleep_until(tick);
        }
    }
    xcb_disconnect(connection);

    // The first picture equal to the last one, and how many different ones came before.
    double frameMs = -1;
    int frames = 0;
    if (!pictures.empty()) {
        const std::uint64_t settled = pictures.back().hash;
        std::uint64_t previous = 0;
        for (const Picture &picture : pictures) {
            if (picture.hash != previous)
                ++frames;
            previous = picture.hash;
            if (picture.hash == settled) {
                frameMs = picture.ms;
                break;
            }
        }
    }

    const double startCpuMs = CpuMs(pid);
    const double before = CpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    const double after = CpuSeconds(pid);
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    std::printf("map_ms=%.2f frame_ms=%.2f frames=%d start_cpu_ms=%.2f idle_cpu_percent=%.3f "
                "peak_rss_kib=%ld\n",
                mapMs, frameMs, frames, startCpuMs,
                idleSeconds > 0 ? 100 * (after - before) / idleSeconds : 0.0, usage.ru_maxrss);
    return 0;
}
