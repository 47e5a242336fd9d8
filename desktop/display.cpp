#include "desktop/display.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};

QtMessageHandler previousHandler = nullptr; // set and cleared on the main thread only
std::mutex heldLock;
std::vector<HeldMessage> heldMessages; // guarded by heldLock; Qt may log from its threads

std::string Environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

std::optional<DisplayRequest> displayRequest; // set on the main thread before Qt starts

// What the arguments name, where they name it, and otherwise the environment.
DisplayRequest ReadRequest(int argc, char **argv, const DisplayArguments &given)
{
    DisplayRequest request{Environment("QT_QPA_PLATFORM"), "QT_QPA_PLATFORM",
                           Environment("DISPLAY"), "DISPLAY"};
    const std::span<char *> arguments(argv, argv ? static_cast<std::size_t>(argc) : 0);
    const auto value = [&arguments](std::optional<std::size_t> at) -> const char * {
        return at && *at < arguments.size() ? arguments[*at] : nullptr;
    };
    if (const char *platform = value(given.platform)) {
        request.platform = platform;
        request.platformSource = "-platform";
    }
    if (const char *display = value(given.display)) {
        request.display = display;
        request.displaySource = "-display";
    }
    return request;
}

// A value from an argument or the environment as the line shows it: quoted, on one
// line, not too long.
std::string Shown(std::string_view value)
{
    constexpr std::size_t kLongest = 60;
    std::string shown = "\"";
    for (const char c : value.substr(0, kLongest))
        shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (value.size() > kLongest)
        shown += "...";
    return shown + "\"";
}

bool FromArgument(std::string_view source)
{
    return source.starts_with('-');
}

// How to take a choice back: an argument is left out, a variable unset.
std::string Undo(std::string_view source)
{
    return FromArgument(source) ? "leave " + std::string(source) + " out"
                                : "unset " + std::string(source);
}

// What went wrong and what to try, from what chose the window system: -platform or
// QT_QPA_PLATFORM names it, or Qt tries Wayland in a Wayland session and then X11.
std::string FailureLine(bool platformMissing)
{
    const DisplayRequest &request = RequestedDisplay();
    const std::string &platforms = request.platform;
    const std::string platformSource = request.platformSource;
    const std::string displaySource = request.displaySource;
    const std::string wayland = Environment("WAYLAND_DISPLAY");
    bool triesX = platforms.empty();
    bool triesWayland =
        platforms.empty() && (!wayland.empty() || Environment("XDG_SESSION_TYPE") == "wayland");
    for (std::size_t start = 0; start < platforms.size();) {
        const std::size_t end = std::min(platforms.find(';', start), platforms.size());
        const std::string name = platforms.substr(start, end - start);
        triesX = triesX || name.rfind("xcb", 0) == 0;
        triesWayland = triesWayland || name.rfind("wayland", 0) == 0;
        start = end + 1;
    }
    const std::string choose =
        FromArgument(platformSource) ? "give " + platformSource + " xcb" : "set it to xcb";
    if (platformMissing)
        return platformSource + " asks for " + Shown(platforms) +
               ", a window system this Qt does not have; " + Undo(platformSource) + ", or " +
               choose + " (X11) or wayland";
    if (!triesX && !triesWayland)
        return "the window system " + Shown(platforms) + " that " + platformSource +
               " asks for could not be started; " + Undo(platformSource) + ", or " + choose +
               " (X11) or wayland";

    const std::string compositor =
        wayland.empty()
            ? std::string("cannot reach a Wayland compositor (WAYLAND_DISPLAY is not set)")
            : "cannot reach the Wayland compositor " + Shown(wayland) + " (WAYLAND_DISPLAY)";
    const std::string xDisplay =
        request.display.empty()
            ? std::string("no display to open the window on (DISPLAY is not set)")
            : "cannot open the X display " + Shown(request.display) + " (" + displaySource + ")";
    if (triesWayland && !triesX)
        return compositor +
               "; check that the compositor runs and that its socket is in XDG_RUNTIME_DIR, "
               "or use X11 with " +
               (FromArgument(platformSource) ? "-platform xcb" : "QT_QPA_PLATFORM=xcb");
    // xvfb-run is not on a fresh system, and its window is on no screen.
    const std::string unseen = "run the window unseen under xvfb-run (package xvfb)";
    const std::string withoutOne =
        "on a machine without one, convert in the terminal (see --help) or " + unseen;
    if (triesWayland)
        return compositor + ", and " + xDisplay + "; start it from a running desktop session, or " +
               withoutOne;
    if (request.display.empty())
        return xDisplay + "; start it from a desktop session, or " + withoutOne;
    return xDisplay + "; check that " + displaySource +
           " names a running X server that lets you in, or " + unseen;
}

// A window system that started with no screen at all (linuxfb without a framebuffer,
// for one) has nowhere to put the window.
std::string NoScreenLine()
{
    const DisplayRequest &request = RequestedDisplay();
    const std::string name = QGuiApplication::platformName().toStdString();
    const std::string source = request.platform.empty() ? std::string("Qt's default choice")
                                                        : std::string(request.platformSource);
    return "the window system " + Shown(name) + " (" + source +
           ") started with no screen to show the window on; check that its screen is there "
           "and can be opened, or use xcb (X11) or wayland";
}

void WriteLine(const std::string &reason)
{
    const std::string line = "oxbrin-converter: " + reason + "\n";
    for (std::string_view rest = line; !rest.empty();) {
        const ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
        if (written <= 0)
            break;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

[[noreturn]] void ExitWithoutDisplay(const QString &fatal)
{
    // Qt's own lines tell a plugin that is missing from one that failed: Qt 6 says
    // "Could not find the Qt platform plugin "NAME" in "PATH"" before its fatal message.
    // That text is matched; should a later Qt word it otherwise, the line below names
    // the window system as one that could not be started, still one line and status 1.
    const auto missing = [](const QString &text) {
        return text.contains("Could not find the Qt platform plugin");
    };
    bool platformMissing = missing(fatal);
    {
        const std::lock_guard lock(heldLock);
        for (const HeldMessage &message : heldMessages)
            platformMissing = platformMissing || missing(message.text);
    }
    WriteLine(FailureLine(platformMissing));
    // No exit handlers: Qt is half initialised, and nothing is left to save.
    ::_exit(1);
}

bool IsWayland(std::string_view platform)
{
    return platform.starts_with("wayland"); // wayland, wayland-egl, ...
}

// The window systems of a list ("wayland;xcb"), each with its options
// ("xcb:OPTIONS").
std::vector<std::string_view> Platforms(std::string_view platforms)
{
    std::vector<std::string_view> names;
    for (std::size_t start = 0; start < platforms.size();) {
        const std::size_t end = std::min(platforms.find(';', start), platforms.size());
        names.push_back(platforms.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// Whether Qt tries Wayland: one of the window systems asked for is Wayland, or none is
// asked for and Qt chooses it first, in a Wayland session (as Qt 6 has it:
// WAYLAND_DISPLAY set, or XDG_SESSION_TYPE=wayland).
bool TriesWayland(const DisplayRequest &request)
{
    if (request.platform.empty())
        return std::getenv("WAYLAND_DISPLAY") != nullptr ||
               Environment("XDG_SESSION_TYPE") == "wayland";
    const std::vector<std::string_view> names = Platforms(request.platform);
    return std::any_of(names.begin(), names.end(), IsWayland);
}

// Whether Wayland is the only window system asked for (wayland, wayland-egl, ...).
bool OnlyWayland(const DisplayRequest &request)
{
    const std::vector<std::string_view> names = Platforms(request.platform);
    return !names.empty() && std::all_of(names.begin(), names.end(), IsWayland);
}

// The Wayland client library finds the compositor's socket in XDG_RUNTIME_DIR, unless
// WAYLAND_DISPLAY is a path of its own or WAYLAND_SOCKET hands over a connection; with
// no absolute XDG_RUNTIME_DIR it prints a line of its own and fails. The reason, or
// nothing when the folder can be used.
std::optional<std::string> UnusableRuntimeFolder()
{
    if (!Environment("WAYLAND_SOCKET").empty() || Environment("WAYLAND_DISPLAY").starts_with('/'))
        return std::nullopt;
    const std::string folder = Environment("XDG_RUNTIME_DIR");
    if (folder.starts_with('/'))
        return std::nullopt;
    return folder.empty() ? std::string("which is not set")
                          : "which is " + Shown(folder) + ", not an absolute path";
}

// What Qt is asked for in place of window systems that include Wayland: the others, or,
// for Qt's own choice, X11, which it tries after Wayland. It goes where Qt reads the
// choice, the -platform argument or QT_QPA_PLATFORM, so it lives as long as the program.
std::string platformsLeft; // set on the main thread before Qt starts

void LeaveWaylandOut(char **argv, std::optional<std::size_t> platformValue)
{
    platformsLeft.clear();
    for (const std::string_view name : Platforms(RequestedDisplay().platform)) {
        if (!IsWayland(name))
            platformsLeft.append(platformsLeft.empty() ? "" : ";").append(name);
    }
    if (platformsLeft.empty())
        platformsLeft = "xcb";
    if (platformValue)
        argv[*platformValue] = platformsLeft.data(); // NOLINT: within argc, as read
    else
        ::setenv("QT_QPA_PLATFORM", platformsLeft.c_str(), 1);
}

void HoldMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg)
        ExitWithoutDisplay(text);
    const auto copy = [](const char *value) { return std::string(value ? value : ""); };
    const std::lock_guard lock(heldLock);
    heldMessages.push_back({type, copy(context.file), context.line, copy(context.function),
                            copy(context.category), text});
}

} // namespace

const DisplayRequest &RequestedDisplay()
{
    if (!displayRequest)
        displayRequest = ReadRequest(0, nullptr, {});
    return *displayRequest;
}

void ExitCleanlyWithoutDisplay(int argc, char **argv, const DisplayArguments &given)
{
    displayRequest = ReadRequest(argc, argv, given);
    const std::optional<std::string> reason = UnusableRuntimeFolder();
    if (reason && TriesWayland(*displayRequest)) {
        // Wayland with no folder for its socket cannot start, and the Wayland library
        // would say so in a line of its own before Qt tried the next window system
        // (libwayland 1.21, Debian 12's: "error: XDG_RUNTIME_DIR is invalid or not set
        // in the environment.").
        const std::string &source = displayRequest->platformSource;
        if (OnlyWayland(*displayRequest)) {
            // The line comes before the Wayland library can print its own.
            WriteLine("cannot reach a Wayland compositor: its socket is looked for in "
                      "XDG_RUNTIME_DIR, " +
                      *reason +
                      "; start it from a desktop session, which sets XDG_RUNTIME_DIR, or use "
                      "X11 with " +
                      (FromArgument(source) ? "-platform xcb" : "QT_QPA_PLATFORM=xcb"));
            ::_exit(1);
        }
        // Otherwise Qt is asked for the others alone, which it would come to next; the
        // line, should they fail too, still names what was asked for.
        LeaveWaylandOut(argv, FromArgument(source) ? given.platform : std::nullopt);
    }
    previousHandler = qInstallMessageHandler(HoldMessage);
}

void DisplayOpened()
{
    if (!previousHandler)
        return;
    if (!QGuiApplication::primaryScreen()) {
        // Qt's own lines about the missing screen are left out: ours says it.
        WriteLine(NoScreenLine());
        ::_exit(1);
    }
    qInstallMessageHandler(previousHandler);
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(heldLock);
        held.swap(heldMessages);
    }
    for (const HeldMessage &message : held) {
        const QMessageLogContext context(message.file.c_str(), message.line,
                                         message.function.c_str(), message.category.c_str());
        previousHandler(message.type, context, message.text);
    }
    previousHandler = nullptr;
}
