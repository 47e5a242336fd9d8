// The built program as a child process, with no display in its environment: the
// command line (--help, --version, options it does not understand), the conversions
// in the terminal, every display and window system that cannot be opened, the
// termination signals from the first line of main on, and the manual page against
// --help. Each answer is judged as a user or a script would see it: the status, what
// is on standard output and standard error, and no core file.
// Usage: command_line_test [GOOGLETEST OPTIONS] [PROGRAM]  (default: the build's)

#include "tests/conversion_oracle.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string programPath = CONVERTER_PROGRAM;

bool UnderCi()
{
    const char *ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

// A check that cannot run here for want of what it needs is skipped; under CI every
// check runs, and this one fails.
// A macro, since GTEST_SKIP and FAIL return from the test itself.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage)
#define CANNOT_CHECK(why)                                                                          \
    do {                                                                                           \
        if (UnderCi())                                                                             \
            FAIL() << "not checked under CI: " << (why);                                           \
        GTEST_SKIP() << "not checked: " << (why);                                                  \
    } while (false)

std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text as $(...) gives it: without its trailing newlines.
std::string Stripped(std::string text)
{
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

std::size_t Lines(const std::string &text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::string FirstLine(const std::string &text)
{
    return text.substr(0, text.find('\n'));
}

// A folder of the test's own, removed at the end.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "command_line_test.XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;
    ScratchFolder(ScratchFolder &&) = delete;
    ScratchFolder &operator=(ScratchFolder &&) = delete;
    const fs::path &Path() const { return m_path; }

private:
    fs::path m_path;
};

// The display number from 68 up that no X server has.
int FreeDisplayNumber()
{
    int number = 68;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
           fs::exists("/tmp/.X" + std::to_string(number) + "-lock"))
        ++number;
    return number;
}

// What a child process is started with. The environment is this process's, less what
// `unset` names, with `set` added ("NAME=VALUE"); SIGTERM, SIGINT and SIGHUP have their
// default actions, and the core file size has no limit, so that an abort leaves a core
// file in the folder it runs in.
struct Launch {
    std::vector<std::string> command;
    std::vector<std::string> unset;
    std::vector<std::string> set;
    fs::path folder;
    fs::path out = "/dev/null";
    fs::path err = "/dev/null";
};

// Whether the process has a handler of its own for the signal (SigCgt in its status).
bool HandlesSignal(pid_t pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            return ((caught >> (signal - 1)) & 1U) != 0;
        }
    }
    return false;
}

// Waits, for at most the time given, until the process handles the signal.
bool WaitForHandler(pid_t pid, int signal, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!HandlesSignal(pid, signal)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
    }
    return true;
}

// Waits, for at most the time given, until the process sleeps and its CPU time stands
// still for a fifth of a second: it has come to its event loop.
bool WaitUntilIdle(pid_t pid, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    std::string last;
    int still = 0;
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(50ms);
        const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            return false;
        // After the name: the state, ten fields, then the user and system times.
        std::istringstream fields(stat.substr(close + 2));
        std::string state;
        std::string skipped;
        std::string user;
        std::string system;
        fields >> state;
        for (int i = 0; i < 10; ++i)
            fields >> skipped;
        fields >> user >> system;
        const std::string now = user + " " + system;
        still = state == "S" && now == last ? still + 1 : 0;
        last = now;
        if (still >= 4)
            return true;
    }
    return false;
}

// A child process, killed and reaped at the end if it still runs.
class Child {
public:
    explicit Child(const Launch &launch)
    {
        std::map<std::string, std::string> environment;
        for (char **entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const std::size_t equals = text.find('=');
            if (equals != std::string::npos)
                environment[text.substr(0, equals)] = text.substr(equals + 1);
        }
        for (const std::string &name : launch.unset)
            environment.erase(name);
        for (const std::string &entry : launch.set) {
            const std::size_t equals = entry.find('=');
            environment[entry.substr(0, equals)] = entry.substr(equals + 1);
        }
        std::vector<std::string> entries;
        entries.reserve(environment.size());
        for (const auto &[name, value] : environment)
            entries.push_back(name + "=" + value);
        std::vector<std::string> command = launch.command;
        std::vector<char *> argv;
        argv.reserve(command.size() + 1);
        std::vector<char *> envp;
        envp.reserve(entries.size() + 1);
        // execve takes writable words, which only a string that is not const hands out.
        // cppcheck-suppress constVariableReference
        for (std::string &word : command)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // cppcheck-suppress constVariableReference
        for (std::string &entry : entries)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        const std::string folder = launch.folder.string();
        const int out = open(launch.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int err = open(launch.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (out < 0 || err < 0 || in < 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            // Only async-signal-safe calls from here to exec.
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            for (const int number : {SIGTERM, SIGINT, SIGHUP})
                static_cast<void>(std::signal(number, SIG_DFL));
            const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
            setrlimit(RLIMIT_CORE, &unlimited);
            if (!folder.empty() && chdir(folder.c_str()) != 0)
                _exit(126);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(out);
        close(err);
        close(in);
    }
    ~Child()
    {
        if (m_pid > 0 && !m_status) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    Child(Child &&) = delete;
    Child &operator=(Child &&) = delete;

    pid_t Pid() const { return m_pid; }
    bool Started() const { return m_pid > 0; }

    // The status as a shell gives it (128 + the signal's number for a process that a
    // signal ended), or 124 when it still ran after the time given, and was killed.
    int Wait(std::chrono::milliseconds limit)
    {
        if (m_status)
            return *m_status;
        const auto end = std::chrono::steady_clock::now() + limit;
        int raw = 0;
        while (waitpid(m_pid, &raw, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &raw, 0);
                m_status = 124;
                return 124;
            }
            std::this_thread::sleep_for(1ms);
        }
        m_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return *m_status;
    }

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

// The program run with no display in its environment (nor any window system named),
// the settings added, in a folder of its own; what it wrote and left there.
struct Answer {
    int status = -1;
    std::string out;
    std::string err;
    bool coreFile = false;
};

const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                             "XDG_SESSION_TYPE"};

Answer RunWithoutDisplay(const std::vector<std::string> &settings,
                         const std::vector<std::string> &arguments)
{
    ScratchFolder folder;
    Launch launch;
    launch.command = {programPath};
    launch.command.insert(launch.command.end(), arguments.begin(), arguments.end());
    launch.folder = folder.Path();
    launch.out = folder.Path() / "out";
    launch.err = folder.Path() / "err";
    launch.unset = kNoDisplay;
    // "-u" and the name it takes out come as two words, as env(1) takes them.
    for (std::size_t i = 0; i < settings.size(); ++i) {
        if (settings[i] == "-u" && i + 1 < settings.size())
            launch.unset.push_back(settings[++i]);
        else
            launch.set.push_back(settings[i]);
    }
    Answer answer;
    {
        Child child(launch);
        if (!child.Started())
            return answer;
        answer.status = child.Wait(10s);
    }
    answer.out = ReadFile(launch.out);
    answer.err = ReadFile(launch.err);
    for (const auto &entry : fs::directory_iterator(folder.Path()))
        answer.coreFile = answer.coreFile || entry.path().filename().string().rfind("core", 0) == 0;
    return answer;
}

std::vector<std::string> Words(const std::string &text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string WithFreeDisplay(std::string text, int free)
{
    for (std::size_t at = text.find("{free}"); at != std::string::npos; at = text.find("{free}"))
        text.replace(at, 6, std::to_string(free));
    return text;
}

// A row's name in the test's name.
template <class Row>
std::string RowName(const testing::TestParamInfo<Row> &row)
{
    return row.param.name;
}

// ---- Refusals and answers: one line or the answer, the status, no core file ------------

struct Refusal {
    const char *name;
    int status;
    // The first line on standard output, as a regular expression that must
    // match it whole; empty: nothing on standard output, and one line on standard
    // error that holds `named`.
    const char *firstLine;
    const char *named;
    // NAME=VALUE words added to the environment ("-u NAME" takes one out), and the
    // arguments; {free} stands for a display number with no server.
    const char *settings;
    const char *arguments;
};

void PrintTo(const Refusal &refusal, std::ostream *out)
{
    *out << refusal.name;
}

class RefusalTest : public testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, AnswersInOneLine)
{
    const Refusal &row = GetParam();
    if (std::string_view(row.name).find("linuxfb") != std::string_view::npos &&
        fs::exists("/dev/fb0"))
        CANNOT_CHECK(std::string(row.name) + " (this machine has a framebuffer)");
    const int free = FreeDisplayNumber();
    std::vector<std::string> settings = Words(WithFreeDisplay(row.settings, free));
    // An unknown window system is named as such even where a display could be opened.
    for (std::string &setting : settings) {
        if (setting == "DISPLAY=$DISPLAY") {
            const char *display = std::getenv("DISPLAY");
            setting = "DISPLAY=" +
                      (display != nullptr ? std::string(display) : ":" + std::to_string(free));
        }
    }
    const Answer answer = RunWithoutDisplay(settings, Words(WithFreeDisplay(row.arguments, free)));
    const std::string named = WithFreeDisplay(row.named, free);
    SCOPED_TRACE("standard output: " + answer.out + "\nstandard error: " + answer.err);
    EXPECT_EQ(answer.status, row.status) << row.name << ": status " << row.status;
    if (*row.firstLine != '\0') {
        EXPECT_TRUE(answer.err.empty()) << row.name << ": nothing on standard error";
        EXPECT_TRUE(std::regex_match(FirstLine(answer.out), std::regex(row.firstLine)))
            << row.name << ": standard output starts with '" << row.firstLine << "'";
    } else {
        EXPECT_EQ(Lines(answer.err), 1U) << row.name << ": one line on standard error";
        EXPECT_TRUE(answer.out.empty()) << row.name << ": nothing on standard output";
        EXPECT_NE(answer.err.find(named), std::string::npos)
            << row.name << ": standard error holds " << named;
    }
    EXPECT_FALSE(answer.coreFile) << row.name << ": no core file";
}

// What the command line answers before any window system is started.
constexpr std::array kCommandLine = {
    Refusal{"help", 0, R"(Usage: oxbrin-converter \[options\])", "", "", "--help"},
    Refusal{"h", 0, R"(Usage: oxbrin-converter \[options\])", "", "", "-h"},
    Refusal{"version", 0, R"(oxbrin-converter [0-9]+\.[0-9]+\.[0-9]+)", "", "", "--version"},
    Refusal{"unknown_option", 2, "", "'bogus'", "", "--bogus"},
    Refusal{"argument_that_is_no_option", 2, "", "'255'", "", "255"},
    Refusal{"two_conversions", 2, "", "--decimal", "", "-d 1 -b 1"},
    Refusal{"conversion_without_its_text", 2, "", "'-d'", "", "-d"},
    Refusal{"platform_nosuch", 1, "", "-platform asks for \"nosuch\"", "", "-platform nosuch"},
    Refusal{"display_argument_no_server_DISPLAY_unset", 1, "", "\":{free}\" (-display)", "",
            "-display :{free}"},
    // Qt takes the next argument as -title's value, whatever it looks like, and so
    // does the line: the display is the one -display names, and no window system is.
    Refusal{"title_whose_value_looks_like_platform", 1, "", "\":{free}\" (-display)", "",
            "-title -platform -display :{free}"},
    // -display=VALUE, a spelling that Qt would pass over
    Refusal{"display_argument_with_equals", 2, "", "Qt takes the value of -display", "",
            "-display=:{free}"},
    Refusal{"platform_linuxfb", 1, "", "\"linuxfb\" (-platform) started with no screen", "",
            "-platform linuxfb"},
    Refusal{"QT_QPA_PLATFORM_linuxfb", 1, "",
            "\"linuxfb\" (QT_QPA_PLATFORM) started with no screen", "QT_QPA_PLATFORM=linuxfb", ""},
};
INSTANTIATE_TEST_SUITE_P(CommandLine, RefusalTest, testing::ValuesIn(kCommandLine),
                         RowName<Refusal>);

// Every display that cannot be opened: one line that names what is wrong, status 1.
constexpr std::array kBadDisplays = {
    Refusal{"DISPLAY_with_no_server_there", 1, "", "DISPLAY", "DISPLAY=:{free}", ""},
    Refusal{"DISPLAY_garbage", 1, "", "DISPLAY", "DISPLAY=garbage", ""},
    Refusal{"dead_WAYLAND_DISPLAY_QT_QPA_PLATFORM_wayland", 1, "", "WAYLAND_DISPLAY",
            "WAYLAND_DISPLAY=gone QT_QPA_PLATFORM=wayland", ""},
    Refusal{"dead_WAYLAND_DISPLAY_DISPLAY_unset", 1, "", "WAYLAND_DISPLAY", "WAYLAND_DISPLAY=gone",
            ""},
    Refusal{"no_XDG_RUNTIME_DIR_QT_QPA_PLATFORM_wayland", 1, "",
            "XDG_RUNTIME_DIR, which is not set",
            "-u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-0 QT_QPA_PLATFORM=wayland", ""},
    // Wayland tried with no absolute XDG_RUNTIME_DIR for its socket, alone or with X11,
    // chosen by Qt or asked for: still the one line, and none of the Wayland library's.
    Refusal{"no_XDG_RUNTIME_DIR_WAYLAND_DISPLAY_relative", 1, "",
            "\"nowhere-0\" (WAYLAND_DISPLAY), and no display",
            "-u XDG_RUNTIME_DIR WAYLAND_DISPLAY=nowhere-0", ""},
    Refusal{"no_XDG_RUNTIME_DIR_WAYLAND_DISPLAY_absolute", 1, "",
            "\"/nowhere/wayland-0\" (WAYLAND_DISPLAY), and no display",
            "-u XDG_RUNTIME_DIR WAYLAND_DISPLAY=/nowhere/wayland-0", ""},
    Refusal{"relative_XDG_RUNTIME_DIR_WAYLAND_DISPLAY_relative", 1, "",
            "\"nowhere-0\" (WAYLAND_DISPLAY), and no display",
            "XDG_RUNTIME_DIR=run WAYLAND_DISPLAY=nowhere-0", ""},
    Refusal{"no_XDG_RUNTIME_DIR_WAYLAND_DISPLAY_relative_DISPLAY_with_no_server", 1, "",
            R"("nowhere-0" (WAYLAND_DISPLAY), and cannot open the X display ":{free}" (DISPLAY))",
            "-u XDG_RUNTIME_DIR WAYLAND_DISPLAY=nowhere-0 DISPLAY=:{free}", ""},
    Refusal{"no_XDG_RUNTIME_DIR_XDG_SESSION_TYPE_wayland", 1, "",
            "(WAYLAND_DISPLAY is not set), and no display",
            "-u XDG_RUNTIME_DIR XDG_SESSION_TYPE=wayland", ""},
    Refusal{"no_XDG_RUNTIME_DIR_QT_QPA_PLATFORM_wayland_xcb", 1, "",
            "(WAYLAND_DISPLAY is not set), and no display",
            "-u XDG_RUNTIME_DIR QT_QPA_PLATFORM=wayland;xcb", ""},
    Refusal{"no_XDG_RUNTIME_DIR_QT_QPA_PLATFORM_xcb_wayland_WAYLAND_DISPLAY_relative", 1, "",
            "\"nowhere-0\" (WAYLAND_DISPLAY), and no display",
            "-u XDG_RUNTIME_DIR QT_QPA_PLATFORM=xcb;wayland WAYLAND_DISPLAY=nowhere-0", ""},
    Refusal{"no_XDG_RUNTIME_DIR_QT_QPA_PLATFORM_wayland_xcb_WAYLAND_DISPLAY_absolute", 1, "",
            "\"/nowhere/wayland-0\" (WAYLAND_DISPLAY), and no display",
            "-u XDG_RUNTIME_DIR QT_QPA_PLATFORM=wayland;xcb WAYLAND_DISPLAY=/nowhere/wayland-0",
            ""},
    Refusal{"no_XDG_RUNTIME_DIR_platform_argument_wayland_xcb", 1, "",
            "(WAYLAND_DISPLAY is not set), and no display", "-u XDG_RUNTIME_DIR",
            "-platform wayland;xcb"},
    Refusal{"no_XDG_RUNTIME_DIR_platform_argument_wayland", 1, "",
            "XDG_RUNTIME_DIR, which is not set", "-u XDG_RUNTIME_DIR WAYLAND_DISPLAY=nowhere-0",
            "-platform wayland"},
    Refusal{"no_XDG_RUNTIME_DIR_QT_QPA_PLATFORM_wayland_WAYLAND_DISPLAY_absolute", 1, "",
            "\"/nowhere/wayland-0\" (WAYLAND_DISPLAY); check that the compositor runs",
            "-u XDG_RUNTIME_DIR QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=/nowhere/wayland-0", ""},
    Refusal{"unknown_QT_QPA_PLATFORM", 1, "", "QT_QPA_PLATFORM",
            "DISPLAY=$DISPLAY QT_QPA_PLATFORM=nosuch", ""},
    Refusal{"DISPLAY_unset", 1, "", "DISPLAY", "", ""},
};
INSTANTIATE_TEST_SUITE_P(BadDisplay, RefusalTest, testing::ValuesIn(kBadDisplays),
                         RowName<Refusal>);

// ---- Conversions in the terminal ----------------------------------------------------------

struct TerminalConversion {
    // cppcheck-suppress unusedStructMember ; the test's name (RowName)
    const char *name;
    const char *arguments;
    const char *fields; // standard output
    const char *prompt; // standard error
    int status;
};

void PrintTo(const TerminalConversion &row, std::ostream *out)
{
    *out << row.arguments;
}

class TerminalConversionTest : public testing::TestWithParam<TerminalConversion> {};

TEST_P(TerminalConversionTest, PrintsTheThreeFields)
{
    const TerminalConversion &row = GetParam();
    const Answer answer = RunWithoutDisplay({}, Words(row.arguments));
    EXPECT_EQ(Stripped(answer.out), row.fields) << row.arguments << ": the three fields";
    EXPECT_EQ(Stripped(answer.err), row.prompt) << row.arguments << ": the prompt";
    EXPECT_EQ(answer.status, row.status) << row.arguments;
}

// By each option's long or short name.
constexpr std::array kTerminalConversions = {
    TerminalConversion{"decimal_255", "-d 255", "decimal: 255\nhexadecimal: FF\nbinary: 11111111",
                       "", 0},
    TerminalConversion{
        "hexadecimal_1G2", "--hexadecimal=1G2", "decimal: 18\nhexadecimal: 12\nbinary: 00010010",
        "Please enter 0,1,2,3,4,5,6,7,8,9 or A,B,C,D,E,F !!! Nothing else is allowed !!", 1},
    TerminalConversion{"binary_101", "-b 101",
                       "decimal: 5\nhexadecimal: incalculable !\nbinary: 101", "", 0},
};
INSTANTIATE_TEST_SUITE_P(Terminal, TerminalConversionTest, testing::ValuesIn(kTerminalConversions),
                         RowName<TerminalConversion>);

// Each field's longest text converts, with the results from std::to_chars; one more
// character, which the window's field would cut, is refused with one line that names
// the field and its limit, and status 1.
struct LimitConversion {
    // cppcheck-suppress unusedStructMember ; the test's name (RowName)
    const char *name;
    const char *option;
    const char *atLimit;
    char oneMore;
    std::string (*fields)(std::string_view);
    const char *tooLong;
};

void PrintTo(const LimitConversion &row, std::ostream *out)
{
    *out << row.option << ' ' << row.atLimit;
}

class LimitConversionTest : public testing::TestWithParam<LimitConversion> {};

TEST_P(LimitConversionTest, ConvertsTheLongestTextAndRefusesOneCharacterMore)
{
    const LimitConversion &row = GetParam();
    const Answer atLimit = RunWithoutDisplay({}, {row.option, row.atLimit});
    EXPECT_EQ(atLimit.out, row.fields(row.atLimit)) << row.option << " " << row.atLimit;
    EXPECT_EQ(atLimit.err, "");
    EXPECT_EQ(atLimit.status, 0);

    const std::string longer = std::string(row.atLimit) + row.oneMore;
    const Answer over = RunWithoutDisplay({}, {row.option, longer});
    EXPECT_EQ(over.out, "") << row.option << " " << longer << ": nothing converted";
    EXPECT_EQ(over.err, std::string("oxbrin-converter: the ") + row.tooLong +
                            " characters, and the text given has more; nothing was converted\n");
    EXPECT_EQ(over.status, 1) << row.option << " " << longer;
    EXPECT_FALSE(over.coreFile);
}

const std::array kLimitConversions = {
    LimitConversion{"decimal", "-d", "9999999999", '9', FieldsAfterDecimal,
                    "decimal field takes at most 10"},
    LimitConversion{"hexadecimal", "-x", "FFFFFFFFFFFF", 'F', FieldsAfterHexadecimal,
                    "hexadecimal field takes at most 12"},
    LimitConversion{"binary", "-b", "100000000000000000000000000000000000000000000000001", '1',
                    FieldsAfterBinary, "binary field takes at most 51"},
};
INSTANTIATE_TEST_SUITE_P(Terminal, LimitConversionTest, testing::ValuesIn(kLimitConversions),
                         RowName<LimitConversion>);

// A conversion ended by SIGTERM while it types (130000 characters, each one refused,
// take a good part of a second) ends as the signal does by default, never with status 0
// as though it had printed the fields.
TEST(Terminal, SigtermDuringAConversionIsNoSuccess)
{
    Launch launch;
    launch.command = {programPath, "-d", std::string(130000, 'x')};
    launch.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
    Child child(launch);
    ASSERT_TRUE(child.Started());
    std::this_thread::sleep_for(100ms);
    kill(child.Pid(), SIGTERM);
    const int status = child.Wait(10s);
    EXPECT_NE(status, 0) << "status " << status;
}

// An answer that cannot be written (a full disk) is no success, and says so.
struct Arguments {
    // cppcheck-suppress unusedStructMember ; the test's name (RowName)
    const char *name;
    const char *arguments;
};

void PrintTo(const Arguments &row, std::ostream *out)
{
    *out << row.arguments;
}

class UnwritableAnswerTest : public testing::TestWithParam<Arguments> {};

TEST_P(UnwritableAnswerTest, FailsWithOneLineThatSaysSo)
{
    ScratchFolder folder;
    Launch launch;
    launch.command = {programPath};
    for (const std::string &word : Words(GetParam().arguments))
        launch.command.push_back(word);
    launch.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    launch.out = "/dev/full";
    launch.err = folder.Path() / "err";
    Child child(launch);
    ASSERT_TRUE(child.Started());
    const int status = child.Wait(10s);
    const std::string err = Stripped(ReadFile(launch.err));
    EXPECT_EQ(status, 1) << GetParam().arguments << " to a full disk";
    EXPECT_EQ(err.find('\n'), std::string::npos) << "one line: " << err;
    EXPECT_NE(err.find("cannot write"), std::string::npos) << "says so: " << err;
}
constexpr std::array kUnwritable = {Arguments{"help", "--help"}, Arguments{"version", "--version"},
                                    Arguments{"decimal_255", "-d 255"}};
INSTANTIATE_TEST_SUITE_P(FullDisk, UnwritableAnswerTest, testing::ValuesIn(kUnwritable),
                         RowName<Arguments>);

// ---- Termination signals ----------------------------------------------------------------

struct Signal {
    const char *name;
    int number;
};

void PrintTo(const Signal &signal, std::ostream *out)
{
    *out << signal.name;
}

constexpr std::array kSignals = {Signal{"SIGTERM", SIGTERM}, Signal{"SIGINT", SIGINT},
                                 Signal{"SIGHUP", SIGHUP}};

// The handlers are in place before the program connects to the display, as the system
// calls that it makes show: with DISPLAY naming no server the connection is tried, and
// refused, after them.
TEST(Signals, HandlersInPlaceBeforeTheDisplayIsOpened)
{
    if (!fs::exists("/usr/bin/strace"))
        CANNOT_CHECK("the order of the system calls (strace is not installed)");
    ScratchFolder folder;
    const fs::path log = folder.Path() / "strace.log";
    Launch launch;
    // LeakSanitizer, in a sanitizer build, cannot work under strace.
    const char *asan = std::getenv("ASAN_OPTIONS");
    launch.command = {
        "/usr/bin/strace", "-f", "-qq", "-o", log.string(), "-e", "trace=rt_sigaction,connect",
        programPath};
    launch.unset = kNoDisplay;
    launch.set = {"DISPLAY=:" + std::to_string(FreeDisplayNumber()),
                  "ASAN_OPTIONS=" + (asan != nullptr ? std::string(asan) + ":" : "") +
                      "detect_leaks=0"};
    launch.folder = folder.Path();
    Child child(launch);
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(child.Wait(20s), 1) << "the display cannot be opened";
    std::ifstream trace(log);
    std::map<std::string, int> installed;
    int connect = 0;
    int number = 0;
    const std::regex handler(R"(rt_sigaction\((SIG[A-Z]+), \{sa_handler=0x)");
    for (std::string line; std::getline(trace, line);) {
        ++number;
        std::smatch match;
        if (std::regex_search(line, match, handler))
            installed.try_emplace(match[1], number);
        if (connect == 0 && std::regex_search(line, std::regex(R"(connect\(.*X11-unix)")))
            connect = number;
    }
    ASSERT_NE(connect, 0) << "the program tried no X display";
    for (const Signal &signal : kSignals) {
        ASSERT_TRUE(installed.contains(signal.name)) << "no handler for " << signal.name;
        EXPECT_LT(installed[signal.name], connect)
            << "the " << signal.name << " handler is in place before the display is opened";
    }
}

// Under strace too, a signal once the window is up ends the program with status 0
// (strace ends with the program's status).
TEST(Signals, SigtermUnderStrace)
{
    if (!fs::exists("/usr/bin/strace"))
        CANNOT_CHECK("a signal under strace (strace is not installed)");
    ScratchFolder folder;
    Launch launch;
    const char *asan = std::getenv("ASAN_OPTIONS");
    launch.command = {"/usr/bin/strace",
                      "-f",
                      "-qq",
                      "-o",
                      (folder.Path() / "strace.log").string(),
                      "-e",
                      "trace=rt_sigaction,connect",
                      programPath};
    launch.unset = kNoDisplay;
    launch.set = {"QT_QPA_PLATFORM=offscreen",
                  "ASAN_OPTIONS=" + (asan != nullptr ? std::string(asan) + ":" : "") +
                      "detect_leaks=0"};
    launch.folder = folder.Path();
    Child tracer(launch);
    ASSERT_TRUE(tracer.Started());
    // The program is the child of strace's that runs its file (strace starts others of
    // its own, which try what the kernel offers, and end).
    const fs::path file = fs::canonical(programPath);
    pid_t program = 0;
    for (int i = 0; i < 2000 && program == 0; ++i) {
        std::istringstream children(ReadFile("/proc/" + std::to_string(tracer.Pid()) + "/task/" +
                                             std::to_string(tracer.Pid()) + "/children"));
        for (pid_t child = 0; children >> child;) {
            std::error_code unreadable;
            if (fs::read_symlink("/proc/" + std::to_string(child) + "/exe", unreadable) == file)
                program = child;
        }
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_NE(program, 0);
    ASSERT_TRUE(WaitForHandler(program, SIGTERM, 10s));
    EXPECT_TRUE(WaitUntilIdle(program, 10s));
    kill(program, SIGTERM);
    EXPECT_EQ(tracer.Wait(5s), 0);
}

// SIGTERM, SIGINT and SIGHUP end the program with status 0 from the moment their
// handler is in place: at once, a little later while the window is being built, and
// once it waits in its event loop (on the offscreen window system, which needs no
// display).
class SignalTest : public testing::TestWithParam<Signal> {};

TEST_P(SignalTest, EndsItWithStatus0AtEveryMoment)
{
    const Signal &signal = GetParam();
    std::string ended;
    bool all = true;
    for (const char *moment : {"0", "0.002", "0.005", "0.01", "0.02", "0.04", "idle"}) {
        Launch launch;
        launch.command = {programPath};
        launch.unset = kNoDisplay;
        launch.set = {"QT_QPA_PLATFORM=offscreen"};
        Child child(launch);
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(WaitForHandler(child.Pid(), signal.number, 10s));
        if (std::string_view(moment) == "idle")
            WaitUntilIdle(child.Pid(), 10s);
        else
            std::this_thread::sleep_for(std::chrono::duration<double>(std::stod(moment)));
        kill(child.Pid(), signal.number);
        const int status = child.Wait(5s);
        ended += std::string(moment) + ":" + std::to_string(status) + " ";
        all = all && status == 0;
    }
    EXPECT_TRUE(all) << signal.name << " at moments after the handler (s:status): " << ended;
}
INSTANTIATE_TEST_SUITE_P(Termination, SignalTest, testing::ValuesIn(kSignals), RowName<Signal>);

// ---- The manual page ----------------------------------------------------------------------

// The option names in a text: words that start with - or -- after a space, a comma, a
// bracket or the line's start, hyphens and digits within them included
// (--banner-seconds, not --banner).
std::set<std::string> OptionNames(const std::string &text)
{
    std::set<std::string> names;
    std::istringstream lines(text);
    const std::regex option(R"((^|[ ,\[])(--?[a-z][a-z0-9]*(-[a-z0-9]+)*))");
    for (std::string line; std::getline(lines, line);) {
        for (auto it = std::sregex_iterator(line.begin(), line.end(), option);
             it != std::sregex_iterator(); ++it)
            names.insert((*it)[2]);
    }
    return names;
}

// The manual page's OPTIONS section as plain lines: without its escapes, fonts,
// quotes and requests.
std::vector<std::string> ManualOptions()
{
    std::ifstream page(CONVERTER_MANUAL);
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind(".SH OPTIONS", 0) == 0)
            inside = true;
        else if (inside && line.rfind(".SH ", 0) == 0 && line.rfind(".SH O", 0) != 0) {
            lines.push_back(line);
            break;
        }
        if (!inside)
            continue;
        line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
        line = std::regex_replace(line, std::regex(R"(\\f[BIRP])"), "");
        line = std::regex_replace(line, std::regex("\""), "");
        line = std::regex_replace(line, std::regex(R"(^\.[A-Z]* *)"), "");
        lines.push_back(line);
    }
    return lines;
}

TEST(Manual, OptionNamesAreReadWhole)
{
    const struct {
        const char *text;
        std::set<std::string> names;
    } rows[] = {
        {"  -d, --decimal <TEXT>  Types TEXT", {"-d", "--decimal"}},
        {"  --banner-seconds <N>  Holds", {"--banner-seconds"}},
        {"as in --decimal=255; -qwindowgeometry GEOMETRY", {"--decimal", "-qwindowgeometry"}},
        {"[--x2-y] and -- alone, or a-b", {"--x2-y"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(OptionNames(row.text), row.names);
    }
}

TEST(Manual, HasTheOptionsThatHelpLists)
{
    const std::vector<std::string> manual = ManualOptions();
    ASSERT_FALSE(manual.empty()) << CONVERTER_MANUAL << " has no OPTIONS section";
    std::string manualText;
    for (const std::string &line : manual)
        manualText += line + "\n";
    const Answer help = RunWithoutDisplay({}, {"--help"});
    ASSERT_EQ(help.status, 0);
    EXPECT_EQ(OptionNames(manualText), OptionNames(help.out))
        << "the manual page has the options that --help lists, and no others";
    // Each of the program's own options ("  -d, --decimal <text>  ...", or one with no
    // short form, "  --name <value>  ...") is headed in the manual page as --help
    // spells it.
    std::istringstream lines(help.out);
    std::vector<std::string> missing;
    std::set<std::string> headed;
    for (std::string line; std::getline(lines, line);) {
        if (!std::regex_search(line, std::regex("^  --?[a-z]")))
            continue;
        std::string heading = line.substr(2, line.find("  ", 2) - 2);
        std::erase_if(heading, [](char c) { return c == '<' || c == '>'; });
        headed.merge(OptionNames(heading));
        if (std::find(manual.begin(), manual.end(), heading) == manual.end())
            missing.push_back(heading);
    }
    EXPECT_TRUE(missing.empty()) << "each option headed in the manual as in --help; missing: "
                                 << testing::PrintToString(missing);
    EXPECT_EQ(headed, OptionNames(help.out.substr(0, help.out.find("\nQt's"))))
        << "every option that --help lists before Qt's is read as a heading";
}

// As a distribution's build would make a page, on a machine with no display.
TEST(Manual, Help2manMakesAPageWithNoDisplay)
{
    if (!fs::exists("/usr/bin/help2man"))
        CANNOT_CHECK("help2man (not installed)");
    ScratchFolder folder;
    Launch launch;
    launch.command = {"/usr/bin/help2man", "--no-info", "-N", programPath};
    launch.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    launch.out = folder.Path() / "page";
    launch.err = folder.Path() / "err";
    Child child(launch);
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(child.Wait(20s), 0) << ReadFile(launch.err);
    EXPECT_NE(ReadFile(launch.out).find(R"(\-\-decimal)"), std::string::npos)
        << "--decimal among its options";
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1)
        programPath = fs::absolute(argv[1]).string();
    // As a desktop session has one; a test that takes it away says so.
    ScratchFolder runtime;
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr)
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    return RUN_ALL_TESTS();
}
