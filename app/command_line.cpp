#include "app/command_line.h"

#include "desktop/termination.h"
#include "terminal/terminal.h"

#include <QCommandLineParser>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <ostream>
#include <streambuf>

namespace {

constexpr const char *kProgram = "oxbrin-converter";

// Qt's generic options for graphical programs, which the application object reads
// itself: QGuiApplication's, its X11 plugin's and QApplication's. The parser is told
// of them only so that it lets them pass; --help lists them as accepted. A value
// name of null marks an option without a value.
struct QtOption {
    const char *name;
    const char *value;
};
constexpr std::array<QtOption, 20> kQtOptions{{
    {"platform", "NAME[:OPTIONS]"},
    {"platformpluginpath", "PATH"},
    {"platformtheme", "NAME"},
    {"plugin", "NAME"},
    {"display", "NAME"},
    {"style", "NAME"},
    {"stylesheet", "FILE"},
    {"reverse", nullptr},
    {"qwindowgeometry", "GEOMETRY"},
    {"qwindowtitle", "TITLE"},
    {"qwindowicon", "ICON"},
    {"geometry", "GEOMETRY"},
    {"title", "TITLE"},
    {"icon", "ICON"},
    {"name", "NAME"},
    {"visual", "ID"},
    {"session", "ID"},
    {"nograb", nullptr},
    {"dograb", nullptr},
    {"widgetcount", nullptr},
}};

// Standard output or error as a stream, written through C's stream as std::cout's
// own buffer does. Not std::cout itself: <iostream> sets its streams up as the
// program is loaded, on every run, and with them the C++ library's locale, which
// costs the window's start a third of a megabyte of memory for nothing.
class StdioBuffer final : public std::streambuf {
public:
    explicit StdioBuffer(std::FILE *stream) : m_stream(stream) {}

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        return std::fputc(c, m_stream) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char_type *text, std::streamsize count) override
    {
        return static_cast<std::streamsize>(
            std::fwrite(text, 1, static_cast<std::size_t>(count), m_stream));
    }
    int sync() override { return std::fflush(m_stream) == 0 ? 0 : -1; }

private:
    std::FILE *m_stream;
};

struct Conversion {
    QCommandLineOption option;
    FieldId field;
};

int Print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()),
                                     stream) == static_cast<std::size_t>(bytes.size());
    return std::fflush(stream) == 0 && written ? 0 : 1;
}

// The answer to --help or --version; one that cannot be written (a full disk) is said
// so, not left as a bare status.
int PrintAnswer(const QString &text)
{
    if (Print(stdout, text) == 0)
        return 0;
    Print(stderr, QString("%1: cannot write the answer to standard output\n").arg(kProgram));
    return 1;
}

// One line, whatever the arguments it quotes hold: no control character of theirs
// reaches the terminal.
int Refuse(QString why)
{
    for (QChar &c : why) {
        if (c.category() == QChar::Other_Control)
            c = '?';
    }
    if (why.endsWith('.'))
        why.chop(1);
    Print(stderr, QString("%1: %2; see %1 --help\n").arg(kProgram, why));
    return 2;
}

QString HelpText(const QCommandLineParser &parser)
{
    QString help = parser.helpText();
    // Without an application object, Qt's parser does not know the program's name.
    help.replace("<executable_name>", kProgram);
    help += "\nQt's generic options for graphical programs are accepted as well:\n";
    // Not indented, so that help2man takes the list as a paragraph and not as options.
    QString line;
    for (std::size_t i = 0; i < kQtOptions.size(); ++i) {
        const QtOption &option = kQtOptions.at(i);
        QString item = QString(" -%1").arg(option.name);
        if (option.value)
            item += QString(" ") + option.value;
        item += i + 1 < kQtOptions.size() ? "," : ".";
        if (line.size() + item.size() > 79) {
            help += line + '\n';
            line.clear();
        }
        line += line.isEmpty() ? item.mid(1) : item;
    }
    return help + line + '\n';
}

// Qt's own options as Qt takes them: the value of one is the next argument, whatever
// it looks like; only -style and -stylesheet take it after '=' as well, and Qt passes
// over another option so written, and would open the window as if it had not been
// given. Gives where the values of the last -platform and -display are (either
// spelling, as Qt reads them), and the first option written with '=' that Qt passes over.
struct QtArguments {
    DisplayArguments display;
    std::optional<QString> withEquals;
};

QtArguments ReadQtArguments(const QStringList &arguments)
{
    QtArguments read;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QStringView argument = arguments.at(i);
        if (argument == u"--")
            break;
        if (!argument.startsWith('-'))
            continue;
        argument = argument.mid(argument.startsWith(u"--") ? 2 : 1);
        const qsizetype equals = argument.indexOf('=');
        const QStringView name = equals < 0 ? argument : argument.left(equals);
        const auto *qt =
            std::find_if(kQtOptions.begin(), kQtOptions.end(),
                         [name](const QtOption &o) { return name == QLatin1String(o.name); });
        if (qt == kQtOptions.end() || !qt->value)
            continue;
        if (equals >= 0) {
            if (name != u"style" && name != u"stylesheet" && !read.withEquals)
                read.withEquals = arguments.at(i).left(arguments.at(i).indexOf('='));
            continue;
        }
        if (++i == arguments.size())
            break;
        if (name == u"platform")
            read.display.platform = static_cast<std::size_t>(i);
        else if (name == u"display")
            read.display.display = static_cast<std::size_t>(i);
    }
    return read;
}

CommandLine Answered(int status)
{
    return {status, {}};
}

} // namespace

CommandLine ReadCommandLine(int argc, char **argv)
{
    if (argc <= 1)
        return {}; // no options: the window, at no cost to its start
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]); // NOLINT: argv has argc entries

    QCommandLineParser parser;
    // As Qt's own options are spelt: -platform, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        "Shows a number in decimal, hexadecimal and binary. Without options it opens the\n"
        "converter's window; with --decimal, --hexadecimal or --binary it converts in the\n"
        "terminal instead, with no window.");
    const QCommandLineOption help({"h", "help"}, "Prints this help and exits.");
    const QCommandLineOption version({"v", "version"},
                                     "Prints the name and the version and exits.");
    const std::array<Conversion, 3> conversions{{
        {{{"d", "decimal"},
          "Types TEXT into the decimal field (up to 10 characters), one character at a "
          "time, presses Enter and prints the three fields. A longer TEXT, which the "
          "window's field would cut, is not converted: one line on standard error names "
          "the field and its limit, and the status is 1, as after a message.",
          "TEXT"},
         FieldId::Text1},
        {{{"x", "hexadecimal"},
          "The same with the hexadecimal field (up to 12 characters).",
          "TEXT"},
         FieldId::Text2},
        {{{"b", "binary"}, "The same with the binary field (up to 51 characters).", "TEXT"},
         FieldId::Text3},
    }};
    parser.addOption(help);
    parser.addOption(version);
    for (const Conversion &conversion : conversions)
        parser.addOption(conversion.option);
    for (const QtOption &qt : kQtOptions) {
        QCommandLineOption option(qt.name, QString(), qt.value ? qt.value : QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    if (!parser.parse(arguments))
        return Answered(Refuse(parser.errorText()));
    if (!parser.positionalArguments().isEmpty())
        return Answered(
            Refuse(QString("unexpected argument '%1'").arg(parser.positionalArguments().first())));
    if (parser.isSet(help))
        return Answered(PrintAnswer(HelpText(parser)));
    if (parser.isSet(version))
        return Answered(PrintAnswer(QString("%1 %2\n").arg(kProgram, CONVERTER_VERSION)));

    const Conversion *asked = nullptr;
    qsizetype values = 0;
    for (const Conversion &conversion : conversions) {
        const qsizetype count = parser.values(conversion.option).size();
        values += count;
        asked = count > 0 ? &conversion : asked;
    }
    if (values > 1)
        return Answered(Refuse("only one of --decimal, --hexadecimal and --binary, and only once"));
    if (!asked) {
        const QtArguments qt = ReadQtArguments(arguments);
        if (qt.withEquals)
            return Answered(
                Refuse(QString("Qt takes the value of %1 as the next argument, not after '='")
                           .arg(*qt.withEquals)));
        return {std::nullopt, {qt.display}};
    }
    LeaveTerminationSignalsToDefault();
    const QList<uint> codes = parser.value(asked->option).toUcs4();
    StdioBuffer outBuffer(stdout);
    StdioBuffer errBuffer(stderr);
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    return Answered(ConvertInTerminal(asked->field, Text(codes.begin(), codes.end()), out, err));
}
