#include "form/texts.h"
#include "tests/support/box_answerer.h"
#include "tests/support/converter_fixture.h"
#include "window/look.h"
#include "window/text_conversions.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

namespace {

// The first and last pixel columns of a picture that hold the fields' text colour:
// green, where a field's frame is grey or blue.
std::pair<int, int> GreenColumns(const QImage &image)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            if (qGreen(pixel) > 96 && qRed(pixel) < 64 && qBlue(pixel) < 64) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    return {first, last};
}

QImage Picture(QSize size, qreal ratio)
{
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    return image;
}

// A field's text drawn on its own, unclipped, in the field's font and colour.
QImage TextAlone(const QLineEdit &edit, qreal ratio)
{
    const QFontMetricsF metrics(edit.font());
    QImage image = Picture(
        QSize(static_cast<int>(metrics.horizontalAdvance(edit.text())) + 8, edit.height()), ratio);
    QPainter painter(&image);
    painter.setFont(edit.font());
    painter.setPen(QColor(0, 255, 0));
    painter.drawText(QPointF(4, metrics.ascent() + 2), edit.text());
    return image;
}

// Whether the dot of an i stands clear of its stem: between the glyph's inked rows
// there is a row in which no pixel is even a quarter inked.
bool DotStandsClear(const QFont &font, qreal ratio)
{
    QImage image(QSize(48, 48) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(16, 36), "i");
    painter.end();
    bool inked = false;
    bool clearAfterInk = false;
    for (int y = 0; y < image.height(); ++y) {
        int most = 0;
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, qGreen(image.pixel(x, y)));
        if (most >= 192 && clearAfterInk)
            return true;
        inked = inked || most >= 192;
        clearAfterInk = clearAfterInk || (inked && most < 64);
    }
    return false;
}

constexpr QColor kLineGreen{0, 64, 0};

// The brightest pure green drawn in an image (text is drawn smoothed, so its full
// colour shows only where a glyph covers a whole pixel).
QColor Brightest(const QImage &image)
{
    QColor best(Qt::black);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() == 0 && c.blue() == 0 && c.green() > best.green())
                best = c;
        }
    }
    return best;
}

int Count(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    }
    return count;
}

} // namespace

// The window as it is drawn and placed: its frame, the widgets' places, colours and
// fonts, the attention box's room for its text, and how the look holds against the
// desktop's fonts, palettes and styles.
class WindowTest : public ConverterFixture {
    Q_OBJECT

private slots:
    void init() { Open(); }
    void cleanup() { Close(); }

    void geometry_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("Text2") << "Text2" << QRect(960, 120, 1455, 285);
        QTest::newRow("Text1") << "Text1" << QRect(960, 480, 1455, 285);
        QTest::newRow("Text3") << "Text3" << QRect(120, 1320, 4455, 285);
        QTest::newRow("Label2") << "Label2" << QRect(0, 120, 735, 255);
        QTest::newRow("Label1") << "Label1" << QRect(120, 480, 735, 255);
        QTest::newRow("Label3") << "Label3" << QRect(120, 1080, 615, 255);
        QTest::newRow("Label5") << "Label5" << QRect(2400, 120, 2175, 375);
        QTest::newRow("Label6") << "Label6" << QRect(2400, 480, 2175, 255);
        QTest::newRow("Label4") << "Label4" << QRect(2400, 840, 2175, 495);
        // clang-format on
    }
    void geometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        auto *widget = Window().findChild<QWidget *>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(),
                 QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    }

    void fixedDialogFrame()
    {
        QCOMPARE(Window().size(), QSize(312, 112));
        QCOMPARE(Window().minimumSize(), Window().maximumSize());
        QCOMPARE(Window().windowTitle(), QString("Oxbrin Converter"));
        const Qt::WindowFlags flags = Window().windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(Window().testAttribute(Qt::WA_QuitOnClose));
        const QSize icon = Window().windowIcon().availableSizes().value(0);
        QCOMPARE(icon, QSize(32, 32));
    }

    void centredOnTheScreen()
    {
        const QRect screen = Window().screen()->geometry();
        const QRect frame = Window().frameGeometry();
        QCOMPARE(frame.x() - screen.x(), (screen.width() - frame.width()) / 2);
        QCOMPARE(frame.y() - screen.y(), (screen.height() - frame.height()) / 2);
    }

    // Each label shows its text in its own green, and the lines show through it.
    void labelsAsDrawn_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("Label2") << "Label2" << "Hexa" << QColor(0, 192, 0);
        QTest::newRow("Label1") << "Label1" << "Decimal" << QColor(0, 192, 0);
        QTest::newRow("Label3") << "Label3" << "Binary" << QColor(0, 192, 0);
        QTest::newRow("Label5") << "Label5" << "[Valtry Corp]" << QColor(0, 255, 0);
        QTest::newRow("Label6") << "Label6" << ">> Oxbrin Converter <<" << QColor(0, 192, 0);
        QTest::newRow("Label4") << "Label4" << "Email at : valtry@example.com" << QColor(0, 255, 0);
        // clang-format on
    }
    void labelsAsDrawn()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QLabel *label = Label(name.toLatin1().constData());
        QCOMPARE(label->text(), text);
        const QImage drawn = Grab().copy(label->geometry());
        QVERIFY2(std::abs(Brightest(drawn).green() - colour.green()) <= 8,
                 qPrintable(Brightest(drawn).name()));
        if (name != "Label2") // the one label that no line crosses
            QVERIFY(Count(drawn, kLineGreen) > 0);
    }

    // The fields are black inside with green digits, and the lines are dark green.
    void fieldsAndLinesAsDrawn()
    {
        // Text2 has no caret to draw.
        const QRect empty = Field("Text2")->geometry().adjusted(3, 3, -3, -3);
        QCOMPARE(Count(Grab().copy(empty), Qt::black), empty.width() * empty.height());
        QLineEdit *edit = Field("Text1");
        const QRect inside = edit->geometry().adjusted(3, 3, -3, -3);
        QTest::keyClicks(edit, "8888888888");
        const QImage field = Grab().copy(inside);
        QVERIFY2(Brightest(field).green() >= 240, qPrintable(Brightest(field).name()));
        QVERIFY(Count(field, Qt::black) > inside.width() * inside.height() / 2);
        QVERIFY(Count(Grab(), kLineGreen) > 200);
    }

    void fieldsLookAndAnnounce_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("accessibleName");
        QTest::newRow("Text1") << "Text1" << "Type an integer an press \"Enter\"..." << "decimal";
        QTest::newRow("Text2") << "Text2" << "Type an hexadecimal code an press \"Enter\"..."
                               << "hexadecimal";
        QTest::newRow("Text3") << "Text3" << "Type a binary number and press \"Enter\"..."
                               << "binary";
        // clang-format on
    }
    void fieldsLookAndAnnounce()
    {
        QFETCH(QString, name);
        QFETCH(QString, tooltip);
        QFETCH(QString, accessibleName);
        QLineEdit *edit = Field(name.toLatin1().constData());
        QCOMPARE(edit->toolTip(), tooltip);
        QCOMPARE(edit->accessibleName(), accessibleName);
        QCOMPARE(edit->accessibleDescription(), tooltip);
    }

    void captionsUseAHeavyCondensedFace()
    {
        const QString family = QFontInfo(Label("Label5")->font()).family();
        QVERIFY2(family == "Impact" || family == "Anton", qPrintable(family));
        QCOMPARE(QFontInfo(Label("Label2")->font()).family(), family);
        QCOMPARE(Label("Label2")->font().pointSizeF(), 9.75);
        QCOMPARE(Label("Label5")->font().pointSizeF(), 14.25);
    }

    // Every number the program writes, and every text a user can type up to a field's
    // limit, is seen whole, its first and last digit clear of the frame, at the pixel
    // ratios of scale 1, 1.5 and 2: its picture in the field is as wide as the same
    // text drawn on its own.
    void longestTextsShowWholeInTheirFields_data()
    {
        // clang-format off
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QStringList>("texts"); // Text1, Text2, Text3
        QTest::newRow("51 ones") << "Text3" << QString(51, '1') << true
                                 << QStringList{"2251799813685247", "incalculable !",
                                                QString(51, '1')};
        QTest::newRow("twelve Fs")
            << "Text2" << QString(12, 'F') << true
            << QStringList{"281474976710655", QString(12, 'F'), QString(48, '1')};
        const QFontMetricsF metrics(DefaultFont()); // the fields' font
        const auto widest = [&metrics](const QString &characters) {
            QChar found = characters.front();
            for (const QChar character : characters)
                if (metrics.horizontalAdvance(character) > metrics.horizontalAdvance(found))
                    found = character;
            return found;
        };
        const QChar digit = widest("0123456789");
        QTest::newRow("the widest digit ten times")
            << "Text1" << QString(10, digit) << false << QStringList{QString(10, digit), "", ""};
        const QChar hex = widest("0123456789ABCDEFabcdef");
        QTest::newRow("the widest hexadecimal digit twelve times")
            << "Text2" << QString(12, hex) << false << QStringList{"", QString(12, hex), ""};
        QTest::newRow("51 zeros") << "Text3" << QString(51, '0') << false
                                  << QStringList{"", "", QString(51, '0')};
        // clang-format on
    }
    void longestTextsShowWholeInTheirFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(bool, enter);
        QFETCH(QStringList, texts);
        QTest::keyClicks(Field(field.toLatin1().constData()), keys);
        if (enter)
            QTest::keyClick(Field(field.toLatin1().constData()), Qt::Key_Return);
        // Away from the fields, so that no caret is drawn beside a text.
        Window().setFocus();
        const std::array<const char *, 3> names{"Text1", "Text2", "Text3"};
        for (std::size_t i = 0; i < names.size(); ++i) {
            QLineEdit *edit = Field(names.at(i));
            QCOMPARE(edit->text(), texts.at(static_cast<qsizetype>(i)));
            if (edit->text().isEmpty())
                continue;
            for (const qreal ratio : {1.0, 1.5, 2.0}) {
                QImage shown = Picture(edit->size(), ratio);
                edit->render(&shown);
                const auto [first, last] = GreenColumns(shown);
                const auto [aloneFirst, aloneLast] = GreenColumns(TextAlone(*edit, ratio));
                const QString where = QString("%1 at %2: columns %3 to %4 of %5, alone %6 wide")
                                          .arg(names.at(i))
                                          .arg(ratio)
                                          .arg(first)
                                          .arg(last)
                                          .arg(shown.width())
                                          .arg(aloneLast - aloneFirst + 1);
                // A frame of one pixel, then at least one clear pixel on either side,
                // and as wide as the text alone: nothing scrolled out of sight.
                QVERIFY2(first >= 2 * ratio, qPrintable(where));
                QVERIFY2(last < (edit->width() - 2) * ratio, qPrintable(where));
                QVERIFY2(last - first >= aloneLast - aloneFirst - 2, qPrintable(where));
            }
        }
    }

    // The captions' glyphs stay inside their labels and above any field that covers a
    // label's bottom, the dots of their i's stand clear of the stems at scale 1 and 2,
    // and both banner texts fit whole in the banner's box.
    void captionsAndBannerShowWhole()
    {
        for (const char *name : {"Label2", "Label1", "Label3", "Label5"}) {
            QLabel *label = Label(name);
            const QFontMetricsF metrics(label->font());
            // Where the label draws its ink: centred, the font's ascent below its top.
            const QRectF ink =
                metrics.tightBoundingRect(label->text())
                    .translated(label->x() +
                                    (label->width() - metrics.horizontalAdvance(label->text())) / 2,
                                label->y() + metrics.ascent());
            const auto where = [&](const QRect &against) {
                return QString("%1: ink %2,%3 %4 x %5 against %6,%7 %8 x %9")
                    .arg(name)
                    .arg(ink.x())
                    .arg(ink.y())
                    .arg(ink.width())
                    .arg(ink.height())
                    .arg(against.x())
                    .arg(against.y())
                    .arg(against.width())
                    .arg(against.height());
            };
            QVERIFY2(QRectF(label->geometry()).contains(ink), qPrintable(where(label->geometry())));
            for (const char *field : {"Text1", "Text2", "Text3"})
                QVERIFY2(!QRectF(Field(field)->geometry()).intersects(ink),
                         qPrintable(where(Field(field)->geometry())));
        }
        for (const qreal ratio : {1.0, 2.0})
            QVERIFY2(DotStandsClear(Label("Label1")->font(), ratio),
                     qPrintable(QString::number(ratio)));

        const QLabel *banner = Label("Label4");
        for (const QString &text :
             {ToQString(StartBanner()), ToQString(ContactLine()), ToQString(Text(kGreeting))}) {
            const QRect needed =
                QFontMetrics(banner->font())
                    .boundingRect(banner->contentsRect(),
                                  static_cast<int>(banner->alignment()) | Qt::TextWordWrap, text);
            QVERIFY2(banner->contentsRect().contains(needed),
                     qPrintable(QString("%1 needs %2 x %3")
                                    .arg(text)
                                    .arg(needed.width())
                                    .arg(needed.height())));
        }
    }

    // The desktop's font reaches the attention box and the fields' menu, which are
    // windows of their own, as it reaches a plain line edit's menu; the window's own
    // widgets keep the window's fonts. The desktop's font is there from the start,
    // and it changes while the program runs.
    void theDesktopFontReachesTheBoxAndTheMenus_data()
    {
        QTest::addColumn<bool>("fromTheStart");
        QTest::newRow("18 pt from the start") << true;
        QTest::newRow("18 pt while running") << false;
    }
    void theDesktopFontReachesTheBoxAndTheMenus()
    {
        QFETCH(bool, fromTheStart);
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
        const QFont fieldFont = Field("Text1")->font();
        const QFont captionFont = Label("Label1")->font();
        QFont desktop("DejaVu Sans");
        desktop.setPointSize(18);
        QApplication::setFont(desktop);
        if (fromTheStart)
            Open();

        // What a menu and a box show in: the font of the popup or box that is up.
        const auto fontOfNext = [](const std::function<void()> &open) {
            QFont shown;
            QTimer poll;
            poll.setInterval(5);
            QObject::connect(&poll, &QTimer::timeout, [&poll, &shown] {
                QWidget *up = QApplication::activePopupWidget();
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (box && box->isVisible()) {
                    shown = box->findChild<QLabel *>("qt_msgbox_label")->font();
                    box->button(QMessageBox::Ok)->click();
                } else if (up && up->isVisible()) {
                    shown = up->font();
                    up->close();
                } else {
                    return;
                }
                poll.stop();
            });
            poll.start();
            open();
            return shown;
        };
        const auto menuOf = [](QLineEdit *edit) {
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                    edit->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(edit, &event);
        };
        QLineEdit plain;
        plain.show();
        const QFont plainMenu = fontOfNext([&] { menuOf(&plain); });
        QCOMPARE(QFontInfo(plainMenu).pointSize(), 18);
        QCOMPARE(fontOfNext([&] { menuOf(Field("Text3")); }), plainMenu);
        QCOMPARE(fontOfNext([&] { QTest::keyClicks(Field("Text1"), "a"); }), desktop);

        QCOMPARE(Field("Text1")->font(), fieldFont);
        QCOMPARE(Field("Text3")->font(), fieldFont);
        QCOMPARE(Label("Label4")->font(), fieldFont);
        QCOMPARE(Label("Label1")->font(), captionFont);
    }

    // The window lends the application its own font while it makes the fields: once it
    // is built the application's font is the desktop's again, a theme change leaves it
    // the desktop's, and a font that the desktop sets while the program runs stays
    // through a theme change.
    void theApplicationsFontIsTheDesktopsOnceTheWindowIsBuilt()
    {
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        const QFont fieldFont = Field("Text1")->font();
        QCOMPARE(QApplication::font(), desktop);
        QEvent themeChange(QEvent::ThemeChange);
        QApplication::sendEvent(&Window(), &themeChange);
        QCOMPARE(QApplication::font(), desktop);

        const auto restore = qScopeGuard([&desktop] { QApplication::setFont(desktop); });
        QFont set("DejaVu Sans");
        set.setPointSize(18);
        QApplication::setFont(set);
        QApplication::sendEvent(&Window(), &themeChange);
        QCOMPARE(QApplication::font(), set);
        QCOMPARE(Field("Text1")->font(), fieldFont);
    }

    // A desktop theme or style brings its own palette and style; the window draws
    // the same pixels under them, outside the fields' insides, where the caret blinks.
    void theLookIgnoresTheDesktopsPaletteAndStyle_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark palette") << QString() << true;
        QTest::newRow("Windows style") << QString("Windows") << false;
        QTest::newRow("Windows style, dark palette") << QString("Windows") << true;
    }
    void theLookIgnoresTheDesktopsPaletteAndStyle()
    {
        QFETCH(QString, style);
        QFETCH(bool, dark);
        const auto insidesMasked = [this](QImage image) {
            QPainter painter(&image);
            for (const char *name : {"Text1", "Text2", "Text3"})
                painter.fillRect(Field(name)->geometry().adjusted(2, 2, -2, -2), Qt::black);
            return image;
        };
        const QImage plain = insidesMasked(Grab());
        const QPalette palette = QApplication::palette();
        const QString styleName = QApplication::style()->name();
        const auto restore = qScopeGuard([&] {
            QApplication::setStyle(styleName);
            QApplication::setPalette(palette);
        });
        if (!style.isEmpty())
            QApplication::setStyle(style);
        if (dark) {
            // As a dark desktop theme has it: light text on dark grey.
            QPalette night(QColor(53, 53, 53), QColor(30, 30, 30));
            night.setColor(QPalette::WindowText, QColor(238, 238, 236));
            night.setColor(QPalette::Light, Qt::white);
            night.setColor(QPalette::Highlight, QColor(21, 83, 158));
            QApplication::setPalette(night);
        }
        Open();
        QCOMPARE(insidesMasked(Grab()), plain);
    }

    // The window's colours are a copy of Fusion's light ones, since Qt's own follow a
    // dark desktop from Qt 6.5 on; where Qt gives the light ones, the two agree.
    void thePaletteIsFusionsLightOne()
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        if (QGuiApplication::styleHints()->colorScheme() == Qt::ColorScheme::Dark)
            QSKIP("the desktop's colour scheme is dark, and so are Qt's Fusion colours");
#endif
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
        QVERIFY(fusion);
        const QPalette qt = fusion->standardPalette();
        const QPalette own = WindowPalette();
        QStringList differ;
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (int role = 0; role <= QPalette::PlaceholderText; ++role) {
                // The 8-bit colours, as drawn: Qt's own are worked out (lighter, darker)
                // and can carry finer values that no pixel shows.
                const QRgb ours = own.color(group, static_cast<QPalette::ColorRole>(role)).rgba();
                const QRgb its = qt.color(group, static_cast<QPalette::ColorRole>(role)).rgba();
                if (ours != its)
                    differ << QString("group %1, role %2: %3, not %4")
                                  .arg(group)
                                  .arg(role)
                                  .arg(ours, 8, 16)
                                  .arg(its, 8, 16);
            }
        }
        QCOMPARE(differ.join("; "), QString());
    }

    // The box is made wide enough for its title, and still grows or wraps for its
    // text: every prompt's text shows whole in the label, in the desktop's font as in a
    // larger one.
    void eachPromptShowsItsWholeText_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("pointSize");
        for (const int size : {0, 18}) {
            const QByteArray at = size ? " at 18 pt" : "";
            QTest::newRow("a in Decimal" + at) << "Text1"
                                               << "a" << size;
            QTest::newRow("G in Hexa" + at) << "Text2"
                                            << "G" << size;
            QTest::newRow("2 in Binary" + at) << "Text3"
                                              << "2" << size;
        }
    }
    void eachPromptShowsItsWholeText()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, pointSize);
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
        if (pointSize > 0) {
            QFont larger = before;
            larger.setPointSize(pointSize);
            QApplication::setFont(larger);
        }
        BoxAnswerer answerer;
        QStringList cut;
        answerer.holdOpen = [&cut] {
            const auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            const auto *label = box->findChild<QLabel *>("qt_msgbox_label");
            const QRect room = label->contentsRect();
            const QRect needed =
                QFontMetrics(label->font())
                    .boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                  label->wordWrap() ? Qt::TextWordWrap : 0, label->text());
            if (needed.width() > room.width() || needed.height() > room.height())
                cut << label->text();
            return false;
        };
        QTest::keyClicks(Window().findChild<QLineEdit *>(field), typed);
        QCOMPARE(answerer.prompts.size(), 1);
        QCOMPARE(cut, QStringList());
    }

    // The window and the box are each one native window, which the program needs for
    // their frames; their widgets are drawn into it. A widget made native is a Wayland
    // subsurface of its own, which mutter 51 shows broken once the window is minimized
    // and brought back. Each field's prompt, as it is up and once it is answered.
    void noWidgetInsideTheWindowOrTheBoxIsNative_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("a in Decimal") << "Text1"
                                      << "a";
        QTest::newRow("G in Hexa") << "Text2"
                                   << "G";
        QTest::newRow("2 in Binary") << "Text3"
                                     << "2";
    }
    void noWidgetInsideTheWindowOrTheBoxIsNative()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        const auto native = [](const QWidget &top) {
            QStringList found;
            for (const QWidget *widget : top.findChildren<QWidget *>()) {
                if (!widget->isWindow() &&
                    (widget->testAttribute(Qt::WA_NativeWindow) || widget->internalWinId() != 0))
                    found << top.objectName() + "/" + widget->metaObject()->className() + " " +
                                 widget->objectName();
            }
            return found;
        };
        QStringList whileOpen;
        bool boxHadItsWindow = false;
        BoxAnswerer answerer;
        answerer.holdOpen = [&] {
            const QWidget *box = QApplication::activeModalWidget();
            boxHadItsWindow = box->windowHandle() != nullptr;
            whileOpen = native(Window()) + native(*box);
            return false;
        };
        QTest::keyClicks(Window().findChild<QLineEdit *>(field), typed);
        QCOMPARE(answerer.prompts.size(), 1);
        QVERIFY(boxHadItsWindow);
        QVERIFY(Window().windowHandle());
        QCOMPARE(whileOpen.join("; "), QString());
        QCOMPARE(native(Window()).join("; "), QString());
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
