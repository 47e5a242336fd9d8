/*
 * Turns a failure to open the display into one readable line on standard error and exit status 1.
 * ExitCleanlyWithoutDisplay puts HoldMessage in place of the current Qt message handler, and from
 * then on messages are stored instead of printed. A fatal one ends the process through
 * ExitWithoutDisplay, which words its line from the environment and drops what was stored. If the
 * display opens, DisplayOpened puts the earlier handler back and passes it the stored messages in
 * their order. The two calls therefore have to enclose the opening of the display.
 */
#include "window/display.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// Owns copies of the context's strings, since Qt's pointers need not outlive the handler call.
struct HeldMessage {
    QtMsgType type;
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};

QtMessageHandler g_previous = nullptr; // set and cleared on the main thread only
std::mutex g_heldLock;
std::vector<HeldMessage> g_held; // guarded by g_heldLock; Qt may log from its threads

// An unset variable and an empty one both come back as "", so callers treat them alike.
std::string Environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// A value from the environment as the line shows it: quoted, on one line, not too long.
std::string Shown(std::string_view value)
{
    constexpr std::size_t kLongest = 60;
    std::string shown = "\"";
    // Control bytes become '?', so a newline or an escape sequence in the value cannot break up
    // the line or act on the terminal.
    for (const char c : value.substr(0, kLongest))
        shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (value.size() > kLongest)
        shown += "...";
    return shown + "\"";
}

// What went wrong and what to try, from the environment that chose the window system:
// QT_QPA_PLATFORM names it, or Qt tries Wayland in a Wayland session and then X11.
std::string FailureLine(bool platformMissing)
{
    const std::string platforms = Environment("QT_QPA_PLATFORM");
    const std::string display = Environment("DISPLAY");
    const std::string wayland = Environment("WAYLAND_DISPLAY");
    bool triesX = platforms.empty();
    bool triesWayland =
        platforms.empty() && (!wayland.empty() || Environment("XDG_SESSION_TYPE") == "wayland");
    // Splits the list at semicolons and compares only the start of each name, so "wayland-egl"
    // counts as Wayland. With "wayland;xcb", end is 7, then start is 8; no further semicolon is
    // found, so end becomes the size, 11, and start 12 ends the loop.
    for (std::size_t start = 0; start < platforms.size();) {
        const std::size_t end = std::min(platforms.find(';', start), platforms.size());
        const std::string name = platforms.substr(start, end - start);
        triesX = triesX || name.rfind("xcb", 0) == 0;
        triesWayland = triesWayland || name.rfind("wayland", 0) == 0;
        start = end + 1;
    }
    if (platformMissing)
        return "QT_QPA_PLATFORM asks for " + Shown(platforms) +
               ", a window system this Qt does not have; unset it, or set it to xcb (X11) "
               "or wayland";
    if (!triesX && !triesWayland)
        return "the window system " + Shown(platforms) +
               " that QT_QPA_PLATFORM asks for could not be started; unset QT_QPA_PLATFORM, "
               "or set it to xcb (X11) or wayland";

    const std::string compositor =
        wayland.empty()
            ? std::string("cannot reach a Wayland compositor (WAYLAND_DISPLAY is not set)")
            : "cannot reach the Wayland compositor " + Shown(wayland) + " (WAYLAND_DISPLAY)";
    const std::string xDisplay =
        display.empty() ? std::string("no display to open the window on (DISPLAY is not set)")
                        : "cannot open the X display " + Shown(display) + " (DISPLAY)";
    if (triesWayland && !triesX)
        return compositor +
               "; check that the compositor runs and that its socket is in XDG_RUNTIME_DIR, "
               "or use X11 with QT_QPA_PLATFORM=xcb";
    if (triesWayland)
        return compositor + ", and " + xDisplay +
               "; start it from a running desktop session, or under xvfb-run on a machine "
               "without one";
    if (display.empty())
        return xDisplay + "; start it from a desktop session, or under xvfb-run on a machine "
                          "without one";
    return xDisplay + "; check that DISPLAY names a running X server that lets you in, or "
                      "run it under xvfb-run";
}

[[noreturn]] void ExitWithoutDisplay(const QString &fatal)
{
    // Qt's own lines tell a plugin that is missing from one that failed.
    const auto missing = [](const QString &text) {
        return text.contains("Could not find the Qt platform plugin");
    };
    bool platformMissing = missing(fatal);
    {
        // HoldMessage calls this before taking the lock itself; the mutex is not recursive, so
        // holding it there would deadlock here.
        const std::lock_guard lock(g_heldLock);
        for (const HeldMessage &message : g_held)
            platformMissing = platformMissing || missing(message.text);
    }
    const std::string line = "oxbrin-converter: " + FailureLine(platformMissing) + "\n";
    // write may take only part of the line, so the rest is offered again until it is gone or an
    // error stops it.
    for (std::string_view rest = line; !rest.empty();) {
        const ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
        if (written <= 0)
            break;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    // No exit handlers: Qt is half initialised, and nothing is left to save.
    ::_exit(1);
}

void HoldMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg)
        ExitWithoutDisplay(text);
    const auto copy = [](const char *value) { return std::string(value ? value : ""); };
    const std::lock_guard lock(g_heldLock);
    g_held.push_back({type, copy(context.file), context.line, copy(context.function),
                      copy(context.category), text});
}

} // namespace

void ExitCleanlyWithoutDisplay()
{
    g_previous = qInstallMessageHandler(HoldMessage);
}

void DisplayOpened()
{
    // Without an earlier ExitCleanlyWithoutDisplay, or on a second call, there is nothing to
    // restore.
    if (!g_previous)
        return;
    qInstallMessageHandler(g_previous);
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(g_heldLock);
        // Swapped out so that the lock is not held while the earlier handler runs.
        held.swap(g_held);
    }
    for (const HeldMessage &message : held) {
        // The context only points into the held strings, which live until the loop is over.
        const QMessageLogContext context(message.file.c_str(), message.line,
                                         message.function.c_str(), message.category.c_str());
        g_previous(message.type, context, message.text);
    }
    g_previous = nullptr;
}
