// What the whole program's window shows, judged from its pixels (QWidget::grab): its
// colours after a conversion; at QT_SCALE_FACTOR=2, the longest numbers that it writes
// visible whole in their fields; and under the dark and the light GTK theme the same
// pixels as under none. Each test function is run by a ctest entry of its own, in the
// environment that it needs (see tests/CMakeLists.txt).
// Usage: look_pixels_test [QT TEST OPTIONS] [FUNCTION...]
//        look_pixels_test --picture FILE  (the window's picture for the theme test)

#include "app/converter.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <vector>

namespace {

bool UnderCi()
{
    return qEnvironmentVariable("CI") == "true";
}

QLineEdit *FieldNamed(Converter &converter, const char *name)
{
    return converter.Window().findChild<QLineEdit *>(name);
}

// The window's picture in device pixels.
QImage Picture(Converter &converter)
{
    return converter.Window().grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Show(Converter &converter)
{
    converter.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&converter.Window()));
    converter.Window().activateWindow();
    static_cast<void>(QTest::qWaitForWindowActive(&converter.Window(), 2000));
}

// Types the text into the field and presses Enter.
void Enter(Converter &converter, const char *field, const QString &text)
{
    QLineEdit *edit = FieldNamed(converter, field);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

template <class Predicate>
int Count(const QImage &picture, QRect area, Predicate predicate)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += predicate(picture.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

// How far a field's text stands clear of the field's frame: the background columns
// between the frame and the first clearly green text pixel, and between the last one
// and the frame, in the rows between the top and bottom frame lines; nothing when the
// field shows no text. A text that the field has scrolled, so that a digit is cut at
// an edge, touches the frame there (0 or 1).
std::vector<int> TextMargins(const QImage &field)
{
    const int width = field.width();
    const int band = field.height() / 4;
    std::vector<bool> green(static_cast<std::size_t>(width));
    std::vector<bool> frame(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        for (int y = band; y < field.height() - band; ++y) {
            const QColor c = field.pixelColor(x, y);
            const auto column = static_cast<std::size_t>(x);
            if (c.green() >= 100 && c.green() > 2 * c.red() && c.green() > 2 * c.blue())
                green[column] = true;
            else if (c.red() >= 48 || c.green() >= 48 || c.blue() >= 48)
                frame[column] = true;
        }
    }
    const auto isFrame = [&](int x) {
        const auto column = static_cast<std::size_t>(x);
        return frame[column] && !green[column];
    };
    const auto isGreen = [&](int x) { return green[static_cast<std::size_t>(x)]; };
    int left = 0;
    while (left < width && isFrame(left))
        ++left;
    int right = width - 1;
    while (right >= 0 && isFrame(right))
        --right;
    int first = left;
    while (first <= right && !isGreen(first))
        ++first;
    if (first > right)
        return {};
    int last = right;
    while (!isGreen(last))
        --last;
    return {first - left, right - last};
}

int DifferingPixels(const QImage &a, const QImage &b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return differing;
}

// The window's picture with the fields' insides, where the caret blinks, painted over
// in black.
QImage OutsideTheFields(QImage picture)
{
    QPainter painter(&picture);
    for (const QRect inside :
         {QRect(QPoint(66, 10), QPoint(158, 24)), QRect(QPoint(66, 34), QPoint(158, 48)),
          QRect(QPoint(10, 90), QPoint(302, 104))})
        painter.fillRect(inside, Qt::black);
    return picture;
}

// The theme test's other process: a new instance of the program, pictured a second
// after it shows (the banner's line then reads the same), outside its fields. Prints
// the lightness of its palette's window colour, by which the theme shows.
int WritePicture(int argc, char **argv)
{
    const QApplication app(argc, argv);
    Converter converter;
    Show(converter);
    QTest::qWait(1000);
    if (!OutsideTheFields(Picture(converter)).save(QString::fromLocal8Bit(argv[2])))
        return 1;
    std::printf("%d\n", QApplication::palette().window().color().lightness());
    return 0;
}

} // namespace

class LookPixelsTest : public QObject {
    Q_OBJECT

private slots:
    // Black background, dark-green lines and green digits in the hexadecimal field
    // after 255 and Enter in the decimal one.
    void colours()
    {
        Converter converter;
        Show(converter);
        Enter(converter, "Text1", "255");
        QCOMPARE(FieldNamed(converter, "Text2")->text(), QString("FF"));
        const QImage picture = Picture(converter);
        QCOMPARE(picture.size(), QSize(312, 112));
        QCOMPARE(picture.pixelColor(2, 60), QColor(0, 0, 0));
        const int lines =
            Count(picture, picture.rect(), [](QColor c) { return c == QColor(0, 64, 0); });
        QVERIFY2(lines > 200, qPrintable(QString("dark-green lines: %1 pixels").arg(lines)));
        // Text is drawn smoothed: the pixels that are clearly the field's green count.
        const int digits = Count(picture, QRect(64, 8, 97, 19), [](QColor c) {
            return c.green() >= 200 && c.red() <= 60 && c.blue() <= 60;
        });
        QVERIFY2(digits > 10,
                 qPrintable(QString("green text in the hexadecimal field: %1 pixels").arg(digits)));
    }

    // At scale 2, the longest texts that the program writes are visible whole: 16
    // decimal digits (from 51 ones), 48 and 51 binary digits, 12 hexadecimal ones
    // (from 48 ones). A field shows its text whole when the text stands clear of the
    // frame at both ends, and the field looks the same scrolled to the text's start as
    // to its end (a field that scrolls shows a different part of the text at each end).
    void longestNumbersAtScale2_data()
    {
        QTest::addColumn<int>("ones");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("elsewhere");
        const QString ones51(51, '1');
        const QString ones48(48, '1');
        QTest::newRow("Decimal, 16 digits") << 51 << "Text1"
                                            << "2251799813685247"
                                            << "Text2";
        QTest::newRow("Binary, 51 digits") << 51 << "Text3" << ones51 << "Text2";
        QTest::newRow("Decimal, 15 digits") << 48 << "Text1"
                                            << "281474976710655"
                                            << "Text2";
        QTest::newRow("Hexa, 12 digits") << 48 << "Text2"
                                         << "FFFFFFFFFFFF"
                                         << "Text1";
        QTest::newRow("Binary, 48 digits") << 48 << "Text3" << ones48 << "Text2";
    }
    void longestNumbersAtScale2()
    {
        QFETCH(int, ones);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, elsewhere);
        Converter converter;
        Show(converter);
        QVERIFY2(qFuzzyCompare(converter.Window().devicePixelRatio(), 2.0),
                 "run with QT_SCALE_FACTOR=2 in the environment");
        QCOMPARE(Picture(converter).size(), QSize(624, 224));
        Enter(converter, "Text3", QString(ones, '1'));
        QLineEdit *edit = FieldNamed(converter, qPrintable(field));
        QCOMPARE(edit->text(), text);
        const QRect outer(edit->geometry().topLeft() * 2, edit->geometry().size() * 2);
        std::vector<QImage> ends;
        for (const Qt::Key end : {Qt::Key_Home, Qt::Key_End}) {
            // The field scrolled to one end, and the focus elsewhere, so that no caret
            // or focus frame is in the picture.
            edit->setFocus();
            QTest::keyClick(edit, end);
            FieldNamed(converter, qPrintable(elsewhere))->setFocus();
            QCoreApplication::processEvents();
            ends.push_back(Picture(converter).copy(outer));
            const std::vector<int> margins = TextMargins(ends.back());
            const QString shown = margins.empty()
                                      ? QString("empty")
                                      : QString("%1 %2").arg(margins[0]).arg(margins[1]);
            QVERIFY2(margins.size() == 2 && margins[0] >= 4 && margins[1] >= 4,
                     qPrintable(QString("clear of the frame at its %1 (background between "
                                        "frame and text: %2)")
                                    .arg(end == Qt::Key_Home ? "start" : "end", shown)));
        }
        ends.back().save(QString("look-scale2-%1-%2.png").arg(field).arg(text.size()));
        const int differing = DifferingPixels(ends[0], ends[1]);
        QVERIFY2(
            differing == 0,
            qPrintable(
                QString("all in view: the same at both ends (%1 pixels differ)").arg(differing)));
    }

    // The window's colours are its own: under the dark and the light GTK theme (Qt's
    // GTK platform theme) it shows the same pixels as under none, outside the fields'
    // insides. Each a new instance, since Qt chooses its theme as it starts.
    void sameLookUnderGtkThemes()
    {
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QImage none;
        int noneLightness = -1;
        for (const QString theme : {"none", "Adwaita:dark", "Adwaita"}) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove("QT_QPA_PLATFORMTHEME");
            environment.remove("GTK_THEME");
            if (theme != "none") {
                environment.insert("QT_QPA_PLATFORMTHEME", "gtk3");
                environment.insert("GTK_THEME", theme);
            }
            // In a sanitizer build, without LeakSanitizer: GTK, which the theme loads,
            // leaves allocations of its own at exit, none of them the program's.
            const QString asan = environment.value("ASAN_OPTIONS");
            environment.insert("ASAN_OPTIONS",
                               (asan.isEmpty() ? "" : asan + ":") + "detect_leaks=0");
            const QString file = folder.filePath(QString(theme).replace(':', '-') + ".png");
            QProcess other;
            other.setProcessEnvironment(environment);
            other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            other.start(QCoreApplication::applicationFilePath(), {"--picture", file});
            QVERIFY(other.waitForFinished(30000));
            QCOMPARE(other.exitCode(), 0);
            const int lightness = other.readAllStandardOutput().trimmed().toInt();
            const QImage picture = QImage(file).convertToFormat(QImage::Format_RGB32);
            QVERIFY(!picture.isNull());
            if (theme == "none") {
                none = picture;
                noneLightness = lightness;
                continue;
            }
            if (theme == "Adwaita:dark") {
                picture.save("look-Adwaita-dark.png");
                // The theme took effect: the palette that Qt offers the program is dark.
                if (lightness == noneLightness) {
                    const QString why = "GTK_THEME=" + theme + " changed nothing (Qt's GTK " +
                                        "platform theme did not load: qt6-gtk-platformtheme " +
                                        "and a display are needed)";
                    if (UnderCi())
                        QFAIL(qPrintable("not checked under CI: " + why));
                    QSKIP(qPrintable("not checked: " + why));
                }
            }
            QCOMPARE(picture.size(), none.size());
            const int differing = DifferingPixels(none, picture);
            QVERIFY2(differing == 0,
                     qPrintable(QString("the same pixels under GTK_THEME=%1 as under no theme "
                                        "(%2 differ)")
                                    .arg(theme)
                                    .arg(differing)));
        }
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--picture")
        return WritePicture(argc, argv);
    const QApplication app(argc, argv);
    LookPixelsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "look_pixels_test.moc"
