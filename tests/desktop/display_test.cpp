#include "desktop/display.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Qt's last word when no window system can be started is a fatal message. Whatever
// its text, and whatever Qt said before it, the program ends with one line and status
// 1, naming what chose the window system and the display: an argument first, then the
// environment.
// Qt 6's words for a plugin it cannot find.
constexpr const char *kNotFound = R"(Could not find the Qt platform plugin "nosuch" in "")";

struct Case {
    const char *name;
    std::vector<std::string> arguments;
    const char *platformVariable; // null: unset
    const char *displayVariable;  // null: unset
    const char *qtSaid;           // a message before the fatal one; null: none
    const char *line;             // the line, less "oxbrin-converter: " and the advice
};

const std::array kCases{
    Case{"-platform names a plugin Qt cannot find",
         {"-platform", "nosuch"},
         "xcb",
         ":5",
         kNotFound,
         "-platform asks for \"nosuch\", a window system this Qt does not have;"},
    Case{"--platform, the other spelling",
         {"--platform", "nosuch"},
         nullptr,
         nullptr,
         kNotFound,
         "-platform asks for \"nosuch\""},
    Case{"QT_QPA_PLATFORM names a plugin Qt cannot find",
         {},
         "nosuch",
         nullptr,
         kNotFound,
         "QT_QPA_PLATFORM asks for \"nosuch\", a window system this Qt does not have;"},
    Case{"a message in words this program does not know",
         {"-platform", "nosuch"},
         nullptr,
         nullptr,
         "Kein Plugin gefunden",
         "the window system \"nosuch\" that -platform asks for could not be started;"},
    Case{"no message before the fatal one",
         {},
         "nosuch",
         nullptr,
         nullptr,
         "the window system \"nosuch\" that QT_QPA_PLATFORM asks for could not be started;"},
    Case{"-platform wayland with no compositor",
         {"-platform", "wayland"},
         nullptr,
         ":5",
         nullptr,
         "cannot reach a Wayland compositor (WAYLAND_DISPLAY is not set); check that the "
         "compositor runs and that its socket is in XDG_RUNTIME_DIR, or use X11 with -platform "
         "xcb"},
    Case{"-display over DISPLAY",
         {"-display", ":68"},
         nullptr,
         ":5",
         nullptr,
         "cannot open the X display \":68\" (-display);"},
    Case{"the last -display counts",
         {"-display", ":67", "-display", ":68"},
         nullptr,
         nullptr,
         nullptr,
         "cannot open the X display \":68\" (-display);"},
    Case{"DISPLAY",
         {},
         nullptr,
         ":68",
         nullptr,
         "cannot open the X display \":68\" (DISPLAY); check that DISPLAY names a running X "
         "server that lets you in, or run the window unseen under xvfb-run (package xvfb)"},
    Case{"Wayland, then X11, neither there",
         {},
         "wayland;xcb",
         nullptr,
         nullptr,
         "cannot reach a Wayland compositor (WAYLAND_DISPLAY is not set), and no display to "
         "open the window on (DISPLAY is not set); start it from a running desktop session, or "
         "on a machine without one, convert in the terminal (see --help) or run the window "
         "unseen under xvfb-run (package xvfb)"},
    Case{"neither",
         {},
         nullptr,
         nullptr,
         nullptr,
         "no display to open the window on (DISPLAY is not set); start it from a desktop "
         "session, or on a machine without one, convert in the terminal (see --help) or run "
         "the window unseen under xvfb-run (package xvfb)"},
};

void Set(const char *name, const char *value)
{
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

// The argument vector of a program started with WORDS, which it may write to.
std::vector<char *> Argv(std::vector<std::string> &words)
{
    std::vector<char *> argv;
    argv.reserve(words.size());
    // cppcheck-suppress constVariableReference ; data() hands out a writable pointer
    for (std::string &word : words)
        argv.push_back(word.data());
    return argv;
}

[[noreturn]] void FailAsQtDoes(const Case &row)
{
    Set("QT_QPA_PLATFORM", row.platformVariable);
    Set("DISPLAY", row.displayVariable);
    ::setenv("XDG_RUNTIME_DIR", "/nonexistent", 1); // a usable name; nothing is there
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("XDG_SESSION_TYPE");
    std::vector<std::string> words{"oxbrin-converter"};
    words.insert(words.end(), row.arguments.begin(), row.arguments.end());
    std::vector<char *> argv = Argv(words);
    ExitCleanlyWithoutDisplay(static_cast<int>(argv.size()), argv.data());
    if (row.qtSaid)
        qWarning("%s", row.qtSaid);
    qFatal("This application failed to start.");
}

std::string Escaped(const std::string &text)
{
    std::string pattern;
    for (const char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

TEST(DisplayTest, QtsFailureEndsInOneLineAndStatus1)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case &row : kCases) {
        SCOPED_TRACE(row.name);
        EXPECT_EXIT(FailAsQtDoes(row), testing::ExitedWithCode(1),
                    "^oxbrin-converter: " + Escaped(row.line) + "[^\n]*\n$");
    }
}

// Wayland alone, with no absolute XDG_RUNTIME_DIR for its socket: the line comes
// before Qt starts, so that the Wayland library never prints its own.
[[noreturn]] void StartWithRuntimeFolder(const char *platformArgument, const char *variable,
                                         const char *folder, const char *waylandDisplay)
{
    Set("QT_QPA_PLATFORM", variable);
    Set("XDG_RUNTIME_DIR", folder);
    Set("WAYLAND_DISPLAY", waylandDisplay);
    ::unsetenv("WAYLAND_SOCKET");
    std::vector<std::string> words{"oxbrin-converter"};
    if (platformArgument)
        words.insert(words.end(), {"-platform", platformArgument});
    std::vector<char *> argv = Argv(words);
    ExitCleanlyWithoutDisplay(static_cast<int>(argv.size()), argv.data());
    ::_exit(0); // went on to start Qt
}

TEST(DisplayTest, WaylandWithoutARuntimeFolderEndsBeforeQtStarts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string line =
        "^oxbrin-converter: cannot reach a Wayland compositor: its socket is looked for in "
        "XDG_RUNTIME_DIR, ";
    EXPECT_EXIT(StartWithRuntimeFolder("wayland", nullptr, nullptr, nullptr),
                testing::ExitedWithCode(1), line + "which is not set; [^\n]*-platform xcb\n$");
    EXPECT_EXIT(StartWithRuntimeFolder(nullptr, "wayland-egl", "", "wayland-1"),
                testing::ExitedWithCode(1),
                line + "which is not set; [^\n]*QT_QPA_PLATFORM=xcb\n$");
    EXPECT_EXIT(StartWithRuntimeFolder("wayland", nullptr, "run", nullptr),
                testing::ExitedWithCode(1), line + "which is \"run\", not an absolute path; ");
    // Where X11 may be tried too, or the socket needs no folder, Qt starts as before.
    EXPECT_EXIT(StartWithRuntimeFolder("wayland;xcb", nullptr, nullptr, nullptr),
                testing::ExitedWithCode(0), "^$");
    EXPECT_EXIT(StartWithRuntimeFolder("wayland", nullptr, nullptr, "/run/user/1/wayland-0"),
                testing::ExitedWithCode(0), "^$");
    EXPECT_EXIT(StartWithRuntimeFolder("wayland", nullptr, "/run/user/1", nullptr),
                testing::ExitedWithCode(0), "^$");
}

} // namespace
