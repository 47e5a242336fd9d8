#include "app/command_line.h"
#include "desktop/display.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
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

// As main starts the window: the command line read, then the display checked with what
// it named, on the arguments that Qt is to be handed.
void CheckDisplay(std::vector<char *> &argv)
{
    const int argc = static_cast<int>(argv.size());
    const CommandLine read = ReadCommandLine(argc, argv.data());
    ASSERT_FALSE(read.answered) << "the command line asks for the window";
    ExitCleanlyWithoutDisplay(argc, argv.data(), read.window.display);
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
    CheckDisplay(argv);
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

// Wayland with no absolute XDG_RUNTIME_DIR for its socket: alone, the line comes before
// Qt starts, so that the Wayland library never prints its own; with other window
// systems, Qt is handed those alone, which it would have come to next. What Qt is
// handed goes to standard error: the -platform argument's value, or QT_QPA_PLATFORM.
[[noreturn]] void StartWithRuntimeFolder(const char *platformArgument, const char *variable,
                                         const char *folder, const char *waylandDisplay,
                                         const char *sessionType = nullptr)
{
    Set("QT_QPA_PLATFORM", variable);
    Set("XDG_RUNTIME_DIR", folder);
    Set("WAYLAND_DISPLAY", waylandDisplay);
    Set("XDG_SESSION_TYPE", sessionType);
    ::unsetenv("WAYLAND_SOCKET");
    std::vector<std::string> words{"oxbrin-converter"};
    if (platformArgument)
        words.insert(words.end(), {"-platform", platformArgument});
    std::vector<char *> argv = Argv(words);
    CheckDisplay(argv);
    // Went on to start Qt.
    const char *handed = std::getenv("QT_QPA_PLATFORM");
    if (platformArgument)
        static_cast<void>(std::fprintf(stderr, "-platform %s\n", argv.at(2)));
    else
        static_cast<void>(
            std::fprintf(stderr, "QT_QPA_PLATFORM=%s\n", handed ? handed : "(unset)"));
    ::_exit(0);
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
    // Where the socket needs no folder, Qt is handed what was asked for.
    EXPECT_EXIT(StartWithRuntimeFolder("wayland", nullptr, nullptr, "/run/user/1/wayland-0"),
                testing::ExitedWithCode(0), "^-platform wayland\n$");
    EXPECT_EXIT(StartWithRuntimeFolder("wayland;xcb", nullptr, "/run/user/1", nullptr),
                testing::ExitedWithCode(0), "^-platform wayland;xcb\n$");
    EXPECT_EXIT(StartWithRuntimeFolder(nullptr, nullptr, "/run/user/1", "wayland-0"),
                testing::ExitedWithCode(0), "^QT_QPA_PLATFORM=\\(unset\\)\n$");
}

// Wayland among other window systems, or chosen by Qt, with no folder for its socket:
// Qt is handed the others, options and all, or X11 for its own choice.
TEST(DisplayTest, WaylandWithoutARuntimeFolderIsLeftOutOfSeveral)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartWithRuntimeFolder("wayland;xcb", nullptr, nullptr, nullptr),
                testing::ExitedWithCode(0), "^-platform xcb\n$");
    EXPECT_EXIT(
        StartWithRuntimeFolder("xcb:nograb;wayland-egl;offscreen", "wayland", "run", "wayland-0"),
        testing::ExitedWithCode(0), "^-platform xcb:nograb;offscreen\n$");
    EXPECT_EXIT(StartWithRuntimeFolder(nullptr, "xcb;wayland", nullptr, "nowhere-0"),
                testing::ExitedWithCode(0), "^QT_QPA_PLATFORM=xcb\n$");
    EXPECT_EXIT(StartWithRuntimeFolder(nullptr, nullptr, nullptr, "nowhere-0"),
                testing::ExitedWithCode(0), "^QT_QPA_PLATFORM=xcb\n$");
    EXPECT_EXIT(StartWithRuntimeFolder(nullptr, nullptr, nullptr, nullptr, "wayland"),
                testing::ExitedWithCode(0), "^QT_QPA_PLATFORM=xcb\n$");
    // Qt tries no Wayland here: nothing is changed.
    EXPECT_EXIT(StartWithRuntimeFolder(nullptr, nullptr, nullptr, nullptr, "x11"),
                testing::ExitedWithCode(0), "^QT_QPA_PLATFORM=\\(unset\\)\n$");
    EXPECT_EXIT(StartWithRuntimeFolder("xcb", nullptr, nullptr, "nowhere-0"),
                testing::ExitedWithCode(0), "^-platform xcb\n$");
}

} // namespace
