// Measures a desktop program from outside: starts it, times the launch until its
// first top-level window is mapped on the X display, measures its CPU use over an
// idle period, then ends it with SIGTERM and reads its peak resident memory.
// Prints one line: "startup_ms=... idle_cpu_percent=... peak_rss_kib=...".
// Usage: launch_probe IDLE_SECONDS PROGRAM [ARGS...]
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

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

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        static_cast<void>(
            std::fputs("usage: launch_probe IDLE_SECONDS PROGRAM [ARGS...]\n", stderr));
        return 2;
    }
    const double idleSeconds = std::stod(argv[1]);
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double startupMs = -1;
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        std::free(event);
        if (mapped) {
            startupMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            break;
        }
    }
    xcb_disconnect(connection);

    const double before = CpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    const double after = CpuSeconds(pid);
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    std::printf("startup_ms=%.1f idle_cpu_percent=%.3f peak_rss_kib=%ld\n", startupMs,
                idleSeconds > 0 ? 100 * (after - before) / idleSeconds : 0.0, usage.ru_maxrss);
    return 0;
}
