#include "app/converter.h"
#include "editing/field_history.h"
#include "form/form.h"
#include "form/graphemes.h"
#include "tests/manual_timers.h"
#include "tests/typed_cases.h"
#include "window/converter_window.h"
#include "window/look.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Answers every attention box as a user would, and keeps what each one showed.
class BoxAnswerer {
public:
    BoxAnswerer()
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            int open = 0;
            for (QWidget *widget : QApplication::topLevelWidgets())
                open += qobject_cast<QMessageBox *>(widget) && widget->isVisible() ? 1 : 0;
            mostOpenAtOnce = std::max(mostOpenAtOnce, open);
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (box != m_held) { // a box not yet seen
                titles << box->windowTitle();
                prompts << box->text();
                buttons << static_cast<int>(box->buttons().size());
                icons << box->icon();
            }
            m_held = box;
            if (holdOpen && holdOpen())
                return;
            m_held = nullptr;
            box->button(QMessageBox::Ok)->click();
        });
        m_poll.start();
    }

    QStringList titles;
    QStringList prompts;
    QList<int> buttons;
    QList<QMessageBox::Icon> icons;
    std::function<bool()> holdOpen; // keeps the box up while it says so
    int mostOpenAtOnce = 0;

private:
    QTimer m_poll;
    QMessageBox *m_held = nullptr; // a box kept open, not to be counted again
};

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

// Sends a key to a widget as the window system would, without the shortcut machinery:
// for the plain field that serves as the oracle.
void Press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

void Drop(QWidget *widget, QPoint at, const QString &text)
{
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
}

void Commit(QWidget *widget, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(widget, &commit);
}

// What a field shows, for comparing it with the oracle: text, caret, selection.
QString StateOf(const QLineEdit &edit)
{
    QString state = QString("\"%1\" caret %2").arg(edit.text()).arg(edit.cursorPosition());
    if (edit.hasSelectedText())
        state +=
            QString(" selected %1+%2").arg(edit.selectionStart()).arg(edit.selectedText().size());
    return state;
}

// Sets a field's text, or inserts into it, through the accessibility interface, as an
// assistive tool does.
void Accessibly(QLineEdit *edit, const QString &way, const QString &text, int at = 0)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
    if (way == "accessible set")
        accessible->setText(QAccessible::Value, text);
    else if (QAccessibleEditableTextInterface *editable = accessible->editableTextInterface())
        editable->insertText(at, text);
}

int UserLimit(const QString &field)
{
    return field == "Text1" ? 10 : field == "Text2" ? 12 : 51;
}

const QString kDigitsOnly = "Please enter only numbers from 0 to 9 !!";
const QString kBinaryOnly = "Please enter only 0 or 1 !!";
const QString kGreetingText = "Another Kormun Production Greetz To All Members !";
const QString kContact = "  Email at : valtry@example.com";
constexpr QColor kLineGreen{0, 64, 0};

// The converter as the program builds it, with time that only moves when a test moves
// it.
struct Session {
    ManualTimers timers;
    Converter converter{timers};
};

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

// Waits up to five seconds for the focus to reach the widget; the caller's QCOMPARE
// then says where it is. (QTRY_COMPARE does both, but from Qt 6.8 on its expansion
// narrows the timeout to an int, which -Wconversion rejects.)
void WaitForFocus(const QWidget *widget)
{
    static_cast<void>(QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; }));
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Session> session;
    ConverterWindow *window = nullptr; // the session's
    Form1 *form = nullptr;             // the session's

    void Open()
    {
        session.reset();
        session = std::make_unique<Session>();
        window = &session->converter.Window();
        form = &session->converter.Form();
        session->converter.Show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
    }
    QLineEdit *Field(const char *name) { return window->findChild<QLineEdit *>(name); }
    // Keys reach a field only while it has the focus, and so do its undo and redo keys.
    static void FocusOn(QLineEdit *edit)
    {
        edit->activateWindow();
        edit->setFocus();
        WaitForFocus(edit);
        QCOMPARE(QApplication::focusWidget(), edit);
    }
    // Whether the undo or redo action bound to a field is on, as its menu shows it. The
    // actions are made at the history's first use; before that it has nothing to undo
    // or redo.
    static bool Enabled(QLineEdit *edit, const QString &name)
    {
        for (QAction *action : edit->actions()) {
            if (action->objectName() == name)
                return action->isEnabled();
        }
        return false;
    }
    QLabel *Label(const char *name) { return window->findChild<QLabel *>(name); }
    QImage Grab() { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    void Wait(double seconds) { session->timers.Advance(*form, seconds); }
    // The form and the widget must always agree on a field's text.
    void VerifyInStep()
    {
        for (const FieldId field : {FieldId::Text1, FieldId::Text2, FieldId::Text3})
            QCOMPARE(window->FieldWidget(field)->text(), ToQString(form->FieldOf(field).text));
    }
    QStringList Texts()
    {
        return {Field("Text1")->text(), Field("Text2")->text(), Field("Text3")->text()};
    }
    void Convert(const char *name, const QString &keys)
    {
        QLineEdit *edit = Field(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, keys);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Runs the standard context menu of a field and picks one of its entries.
    void PickFromMenu(QLineEdit *edit, const QString &entry)
    {
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&poll, entry] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            poll.stop();
            QAction *action = nullptr;
            for (QAction *each : menu->actions()) {
                if (each->objectName() == entry || each->text().startsWith(entry))
                    action = each;
            }
            menu->close();
            QVERIFY(action && action->isEnabled());
            action->trigger();
        });
        poll.start();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit, &event);
    }

private slots:
    void init() { Open(); }
    void cleanup()
    {
        session.reset();
        window = nullptr;
        form = nullptr;
    }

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
        auto *widget = window->findChild<QWidget *>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(),
                 QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    }

    void fixedDialogFrame()
    {
        QCOMPARE(window->size(), QSize(312, 112));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(window->windowTitle(), QString("Oxbrin Converter"));
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(window->testAttribute(Qt::WA_QuitOnClose));
        const QSize icon = window->windowIcon().availableSizes().value(0);
        QCOMPARE(icon, QSize(32, 32));
    }

    void centredOnTheScreen()
    {
        const QRect screen = window->screen()->geometry();
        const QRect frame = window->frameGeometry();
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
        window->setFocus();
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
        QApplication::sendEvent(window, &themeChange);
        QCOMPARE(QApplication::font(), desktop);

        const auto restore = qScopeGuard([&desktop] { QApplication::setFont(desktop); });
        QFont set("DejaVu Sans");
        set.setPointSize(18);
        QApplication::setFont(set);
        QApplication::sendEvent(window, &themeChange);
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

    void startFocusAndTabOrder()
    {
        WaitForFocus(Field("Text1"));
        QCOMPARE(QApplication::focusWidget(), Field("Text1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Field("Text2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Field("Text3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Field("Text1"));
    }

    void enterConvertsFromEachField_data()
    {
        // clang-format off
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<QStringList>("texts"); // Text1, Text2, Text3
        QTest::newRow("255 in Text1") << "Text1" << "255" << false
                                      << QStringList{"255", "FF", "11111111"};
        QTest::newRow("ff in Text2, keypad Enter")
            << "Text2" << "ff" << true << QStringList{"255", "ff", "11111111"};
        QTest::newRow("101 in Text3") << "Text3" << "101" << false
                                      << QStringList{"5", "incalculable !", "101"};
        // clang-format on
    }
    void enterConvertsFromEachField()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(bool, keypad);
        QFETCH(QStringList, texts);
        QLineEdit *edit = Field(field.toLatin1().constData());
        edit->setFocus();
        QTest::keyClicks(edit, keys);
        QTest::keyClick(edit, keypad ? Qt::Key_Enter : Qt::Key_Return,
                        keypad ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(Field("Text1")->text(), texts.at(0));
        QCOMPARE(Field("Text2")->text(), texts.at(1));
        QCOMPARE(Field("Text3")->text(), texts.at(2));
        VerifyInStep();
    }

    // The rows that the terminal test runs too: typed one character at a time, one key
    // event each, as a keyboard or an input method sends them, then Enter.
    void typedThenEnter_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < kTypedCases.size(); ++i)
            QTest::newRow(kTypedCases.at(i).name) << static_cast<int>(i);
    }
    void typedThenEnter()
    {
        QFETCH(int, row);
        const TypedCase &typed = kTypedCases.at(static_cast<std::size_t>(row));
        BoxAnswerer answerer;
        QLineEdit *edit = window->FieldWidget(typed.field);
        edit->setFocus();
        const Characters characters(typed.typed);
        for (std::size_t i = 0; i < characters.Count(); ++i) {
            const std::u32string_view character = characters[i];
            QTest::sendKeyEvent(
                QTest::Click, edit, Qt::Key_unknown,
                QString::fromUcs4(character.data(), static_cast<qsizetype>(character.size())),
                Qt::NoModifier);
        }
        QTest::keyClick(edit, Qt::Key_Return);
        const auto text = [](std::string_view utf8) {
            return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        };
        QCOMPARE(Texts(),
                 QStringList({text(typed.decimal), text(typed.hexadecimal), text(typed.binary)}));
        QStringList prompts;
        for (const std::string_view prompt : typed.prompts)
            prompts << text(prompt);
        QCOMPARE(answerer.prompts, prompts);
        VerifyInStep();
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
        QTest::keyClicks(window->findChild<QLineEdit *>(field), typed);
        QCOMPARE(answerer.prompts.size(), 1);
        QCOMPARE(cut, QStringList());
    }

    void aRejectedCharacterShowsTheAttentionBox()
    {
        BoxAnswerer answerer;
        QTest::keyClicks(Field("Text1"), "12a");
        QCOMPARE(answerer.prompts, QStringList{kDigitsOnly});
        QCOMPARE(answerer.titles, QStringList{"ATTENTION PLEASE !!!"});
        QCOMPARE(answerer.buttons, QList<int>{1});
        QCOMPARE(answerer.icons, QList<QMessageBox::Icon>{QMessageBox::NoIcon});
        QCOMPARE(Field("Text1")->text(), QString("12"));
        // The box belonged to the window and gave the focus back to the field.
        WaitForFocus(Field("Text1"));
        QCOMPARE(QApplication::focusWidget(), Field("Text1"));
        VerifyInStep();
    }

    // Each way of changing a field reaches its check once: one prompt per rejected
    // character, and the form and the widget agree after every step.
    void everyKindOfEditReachesTheFormOnce()
    {
        BoxAnswerer answerer;
        QLineEdit *edit = Field("Text1");
        edit->setFocus();
        QApplication::clipboard()->setText("ab");
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(answerer.prompts.size(), 2);
        QCOMPARE(edit->text(), QString());
        VerifyInStep();

        QTest::keyClicks(edit, "1234");
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString("123"));
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), QString("23"));
        VerifyInStep();

        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString());
        VerifyInStep();
        FocusOn(edit); // back from the prompts
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString("23"));
        VerifyInStep();
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(edit->text(), QString());
        VerifyInStep();
        QCOMPARE(answerer.prompts.size(), 2);
    }

    void theHexadecimalLimitAsAUserMeetsIt()
    {
        QTest::keyClicks(Field("Text2"), "123456789ABCDEF");
        QCOMPARE(Field("Text2")->text(), QString("123456789ABC"));
        VerifyInStep();
    }

    // A long number written by the program is shown whole; the user may delete from
    // it but not add to it, and the caret stays where the user put it.
    void aLongProgramWriteIsShownWhole()
    {
        QLineEdit *text2 = Field("Text2");
        QTest::keyClicks(text2, "FFFFFFFFFFFF");
        QTest::keyClick(text2, Qt::Key_Return);
        QLineEdit *text1 = Field("Text1");
        QCOMPARE(text1->text(), QString("281474976710655"));
        text1->setFocus();
        text1->end(false);
        QTest::keyClicks(text1, "9");
        QCOMPARE(text1->text(), QString("281474976710655"));
        QCOMPARE(text1->cursorPosition(), 15);
        QTest::keyClick(text1, Qt::Key_Backspace);
        QCOMPARE(text1->text(), QString("28147497671065"));
        VerifyInStep();
    }

    void anEmojiIsOneCharacter()
    {
        BoxAnswerer answerer;
        QLineEdit *edit = Field("Text3");
        QTest::keyClicks(edit, "1");
        QApplication::clipboard()->setText(QString::fromUtf8("\xF0\x9F\x98\x80"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(answerer.prompts, QStringList{"Please enter only 0 or 1 !!"});
        QCOMPARE(edit->text(), QString("1"));
        VerifyInStep();
    }

    // Whatever a user types or pastes, each field answers with its own prompt or with
    // nothing, keeps whole characters, and leaves the other fields alone.
    void badInput_data()
    {
        // clang-format off
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("prompts");
        QTest::addColumn<QString>("text");
        const QString digits = QString("10").repeated(5000);
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString combining = QString("e") + QChar(0x0301);
        const QString rlm = QString(QChar(0x200F)) + "1" + QChar(0x200F);
        const QString nul = QString("1") + QChar(0);
        const QString fullWidth = QString(QChar(0xFF11)) + QChar(0xFF12);
        const QString arabicIndic = QString(QChar(0x0663)) + QChar(0x0664);
        const QString devanagari = QString(QChar(0x0967));
        struct Row {
            const char *name;
            bool paste;
            QString input;
            std::array<std::pair<int, QString>, 3> outcome; // Text1, Text2, Text3
        };
        const Row rows[] = {
            {"10,000 digits", true, digits,
             {{{0, digits.left(10)}, {0, digits.left(12)}, {0, digits.left(51)}}}},
            {"an emoji", true, emoji, {{{1, ""}, {1, ""}, {1, ""}}}},
            {"an emoji typed", false, emoji, {{{1, ""}, {1, ""}, {1, ""}}}},
            {"e and a combining accent", true, combining, {{{1, ""}, {1, ""}, {1, ""}}}},
            {"right-to-left marks", true, rlm,
             {{{1, rlm.left(2)}, {1, rlm.left(2)}, {1, rlm.left(2)}}}},
            {"NUL", true, nul, {{{1, "1"}, {1, "1"}, {1, "1"}}}},
            {"tab", true, "1\t", {{{1, "1"}, {1, "1"}, {1, "1"}}}},
            {"control character typed", false, QString(QChar(0x01)), {{{0, ""}, {0, ""}, {0, ""}}}},
            {"full-width digits", false, fullWidth, {{{2, ""}, {2, ""}, {2, ""}}}},
            {"Arabic-Indic digits", false, arabicIndic, {{{2, ""}, {2, ""}, {2, ""}}}},
            {"Devanagari one", false, devanagari, {{{1, ""}, {1, ""}, {1, ""}}}},
            {"sign, point and space before a digit", true, "-1.5 3",
             {{{0, "-1.5 3"}, {0, "-1.5 3"}, {4, "-1"}}}},
            {"1x typed", false, "1x", {{{1, "1"}, {1, "1"}, {1, "1"}}}},
        };
        const std::array<const char *, 3> fields{"Text1", "Text2", "Text3"};
        for (const Row &row : rows) {
            for (std::size_t f = 0; f < fields.size(); ++f) {
                QTest::addRow("%s into %s", row.name, fields.at(f))
                    << fields.at(f) << row.paste << row.input << row.outcome.at(f).first
                    << row.outcome.at(f).second;
            }
        }
        // clang-format on
    }
    void badInput()
    {
        QFETCH(QString, field);
        QFETCH(bool, paste);
        QFETCH(QString, input);
        QFETCH(int, prompts);
        QFETCH(QString, text);
        // Something in every field first, so that a stray write would show.
        QTest::keyClicks(Field("Text1"), "255");
        QTest::keyClick(Field("Text1"), Qt::Key_Return);
        QLineEdit *edit = Field(field.toLatin1().constData());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QStringList others;
        for (const char *name : {"Text1", "Text2", "Text3"})
            others << Field(name)->text();

        BoxAnswerer answerer;
        if (paste) {
            QApplication::clipboard()->setText(input);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            // One key event a character, as a keyboard or an input method sends them.
            for (const char32_t code : input.toUcs4()) {
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown,
                                    QString::fromUcs4(&code, 1), Qt::NoModifier);
            }
        }
        const QString own = field == "Text1" ? kDigitsOnly
                            : field == "Text2"
                                ? QString("Please enter 0,1,2,3,4,5,6,7,8,9 or "
                                          "A,B,C,D,E,F !!! Nothing else is allowed !!")
                                : QString("Please enter only 0 or 1 !!");
        QCOMPARE(answerer.prompts.size(), prompts);
        QCOMPARE(answerer.prompts.count(own), prompts);
        QCOMPARE(edit->text(), text);
        int index = 0;
        for (const char *name : {"Text1", "Text2", "Text3"}) {
            if (name != field)
                QCOMPARE(Field(name)->text(), others.at(index));
            ++index;
        }
        VerifyInStep();
    }

    void bannerAlternatesEveryFourSeconds()
    {
        const QLabel *banner = Label("Label4");
        QCOMPARE(banner->text(), QString("Email at : valtry@example.com"));
        Wait(0.001);
        QCOMPARE(banner->text(), kGreetingText);
        Wait(3.99);
        QCOMPARE(banner->text(), kGreetingText);
        Wait(0.02);
        QCOMPARE(banner->text(), kContact);
        Wait(3.99);
        QCOMPARE(banner->text(), kContact);
        Wait(0.02);
        QCOMPARE(banner->text(), kGreetingText);
    }

    // The fields answer while the banner holds, and the rhythm goes on while a message
    // box is open.
    void bannerKeepsItsRhythmWhileTheFieldsAreUsed()
    {
        const QLabel *banner = Label("Label4");
        Wait(0.001);
        Convert("Text1", "16");
        QCOMPARE(Field("Text2")->text(), QString("10"));
        QStringList seen{banner->text()};
        BoxAnswerer answerer;
        answerer.holdOpen = [&] {
            Wait(1.0);
            if (seen.back() != banner->text())
                seen << banner->text();
            return seen.size() < 3;
        };
        QTest::keyClicks(Field("Text1"), "x");
        QCOMPARE(seen, (QStringList{kGreetingText, kContact, kGreetingText}));
        QCOMPARE(Field("Text1")->text(), QString("16"));
    }

    // Every way a field's text can change reaches the form as an edit: bounded by the
    // limit, checked on its last character, and what Enter then converts.
    void everyWayInReachesTheForm_data()
    {
        // clang-format off
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<QString>("shown");    // the field's text before Enter
        QTest::addColumn<QStringList>("texts"); // Text1, Text2, Text3 after Enter
        const qint64 hex = 0x123456789ABC;
        struct Case {
            const char *name;
            const char *field;
            QString input;
            QStringList prompts;
            QString shown;
            QStringList texts;
        };
        const Case cases[] = {
            {"255 into Text1", "Text1", "255", {}, "255", {"255", "FF", "11111111"}},
            {"1x into Text3", "Text3", "1x", {kBinaryOnly}, "1", {"1", "incalculable !", "1"}},
            {"15 hexadecimal digits into Text2", "Text2", "123456789ABCDEF", {}, "123456789ABC",
             {QString::number(hex), "123456789ABC", QString::number(hex, 2).rightJustified(48, '0')}},
        };
        for (const char *way : {"typed", "Ctrl+V", "context-menu paste", "dropped",
                                "input-method commit", "accessible text set",
                                "accessible text inserted"}) {
            for (const Case &c : cases) {
                QTest::addRow("%s, %s", c.name, way)
                    << way << c.field << c.input << c.prompts << c.shown << c.texts;
            }
        }
        // clang-format on
    }
    void everyWayInReachesTheForm()
    {
        QFETCH(QString, way);
        QFETCH(QString, field);
        QFETCH(QString, input);
        QFETCH(QStringList, prompts);
        QFETCH(QString, shown);
        QFETCH(QStringList, texts);
        Convert("Text1", "56"); // something to convert from if the edit went astray
        QLineEdit *edit = Field(field.toLatin1().constData());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), QString());

        BoxAnswerer answerer;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
        if (way == "typed") {
            for (const QChar c : input)
                QTest::keyClick(edit, c.toLatin1());
        } else if (way == "Ctrl+V") {
            QApplication::clipboard()->setText(input);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else if (way == "context-menu paste") {
            QApplication::clipboard()->setText(input);
            PickFromMenu(edit, "&Paste");
        } else if (way == "dropped") {
            QMimeData data;
            data.setText(input);
            QDragEnterEvent enter(QPoint(2, 5), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(edit, &enter);
            QDropEvent drop(QPointF(2, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(edit, &drop);
        } else if (way == "input-method commit") {
            QInputMethodEvent commit;
            commit.setCommitString(input);
            QApplication::sendEvent(edit, &commit);
        } else {
            if (way == "accessible text set")
                accessible->setText(QAccessible::Value, input);
            else
                accessible->editableTextInterface()->insertText(0, input);
            // The call has returned with no prompt yet: the check runs from the loop.
            QCOMPARE(answerer.prompts, QStringList());
            QCoreApplication::processEvents();
        }
        QCOMPARE(answerer.prompts, prompts);
        QCOMPARE(edit->text(), shown);
        VerifyInStep();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(Texts(), texts);
    }

    void undoTakesBackAnEditCutToTheLimit()
    {
        QLineEdit *edit = Field("Text1");
        QTest::keyClicks(edit, "12");
        QApplication::clipboard()->setText("3456789012345");
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString("1234567890"));
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString("12"));
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(edit->text(), QString("1234567890"));
        PickFromMenu(edit, "edit-undo");
        QCOMPARE(edit->text(), QString("12"));
        PickFromMenu(edit, "edit-redo");
        QCOMPARE(edit->text(), QString("1234567890"));
        VerifyInStep();
    }

    // A refused character leaves the history as it was: the run of typing before it is
    // still one step, as in a plain field.
    void aRefusedCharacterLeavesTheHistoryAlone()
    {
        BoxAnswerer answerer;
        QLineEdit *edit = Field("Text3");
        FocusOn(edit);
        QTest::keyClicks(edit, "10a");
        QCOMPARE(answerer.prompts, QStringList{kBinaryOnly});
        QCOMPARE(edit->text(), QString("10"));
        FocusOn(edit);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString());
        QVERIFY(!Enabled(edit, "edit-undo"));
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(edit->text(), QString("10"));
        QCOMPARE(edit->cursorPosition(), 2);
        QCOMPARE(answerer.prompts.size(), 1);
        VerifyInStep();
    }

    // A conversion's write replaces the text the field's history led to.
    void aProgramWriteStartsANewHistory()
    {
        QTest::keyClicks(Field("Text3"), "11");
        Convert("Text1", "5");
        QLineEdit *edit = Field("Text3");
        QCOMPARE(edit->text(), QString("101"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString("101"));
        QVERIFY(!Enabled(edit, "edit-undo"));
    }

    // Every way in, at the start, in the middle and at the end of a text, and over a
    // selection: the field ends as a plain QLineEdit with the same maxLength fed the same
    // events, wherever the check does not prompt; where it does, the row says how.
    void edits_data()
    {
        // clang-format off
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("start");    // typed first
        QTest::addColumn<int>("from");         // the selection, or the caret or drop point
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("prompts");
        QTest::addColumn<QString>("expected"); // where the check prompts: what the field shows
        const QString acute(QChar(0x0301));
        const auto row = [](const char *name, const char *field, const QString &start, int from,
                            int length, const char *way, const QString &input, int prompts = 0,
                            const QString &expected = {}) {
            QTest::newRow(name) << field << start << from << length << way << input << prompts
                                << expected;
        };
        row("19, caret 1, paste 9876543210", "Text1", "19", 1, 0, "paste", "9876543210");
        row("1100, caret 2, paste 01 x25", "Text3", "1100", 2, 0, "paste", QString("01").repeated(25));
        row("11111111, caret 2, paste 1111", "Text1", "11111111", 2, 0, "paste", "1111");
        row("123, caret 0, paste 9876543210", "Text1", "123", 0, 0, "paste", "9876543210");
        row("123, caret 3, paste 9876543210", "Text1", "123", 3, 0, "paste", "9876543210");
        row("12345, 234 selected, paste 999999999", "Text1", "12345", 1, 3, "paste", "999999999");
        row("ABC, caret 1, paste 15 Fs", "Text2", "ABC", 1, 0, "paste", QString(15, 'F'));
        row("1234567890, caret 5, type 1", "Text1", "1234567890", 5, 0, "type", "1");
        row("1234567890, 5 selected, type 55", "Text1", "1234567890", 4, 1, "type", "55");
        row("1 selected, type 1010", "Text3", "1", 0, 1, "type", "1010");
        row("7 selected, type 75", "Text1", "7", 0, 1, "type", "75");
        row("255, first 2 selected, type 29", "Text1", "255", 0, 1, "type", "29");
        row("FF selected, paste FF", "Text2", "FF", 0, 2, "paste", "FF");
        row("19, drop 9876543210 at 1", "Text1", "19", 1, 0, "drop", "9876543210");
        row("1100, drop 0101 at 4", "Text3", "1100", 4, 0, "drop", "0101");
        row("19, drop 9876543210 at 0", "Text1", "19", 0, 0, "drop", "9876543210");
        row("19, caret 1, input method 9876543210", "Text1", "19", 1, 0, "input method", "9876543210");
        row("1 selected, input method 1", "Text3", "1", 0, 1, "input method", "1");
        row("12, accessible set 3456", "Text1", "12", 0, 0, "accessible set", "3456");
        row("12, accessible insert 34 at 1", "Text1", "12", 1, 0, "accessible insert", "34");
        row("101, type a combining acute", "Text3", "101", 3, 0, "type", acute, 1, "101");
        row("101, input method a variation selector", "Text3", "101", 3, 0, "input method",
            QString(QChar(0xFE0F)), 1, "101");
        row("101, paste an enclosing keycap", "Text3", "101", 3, 0, "paste", QString(QChar(0x20E3)),
            1, "101");
        row("12, accessible insert 98765432109 at 0", "Text1", "12", 0, 0, "accessible insert",
            "98765432109", 0, "9876543212");
        row("12, accessible set 12x", "Text1", "12", 0, 0, "accessible set", "12x", 1, "12");
        // clang-format on
    }
    void edits()
    {
        QFETCH(QString, field);
        QFETCH(QString, start);
        QFETCH(int, from);
        QFETCH(int, length);
        QFETCH(QString, way);
        QFETCH(QString, input);
        QFETCH(int, prompts);
        QFETCH(QString, expected);
        QLineEdit *edit = Field(field.toLatin1().constData());
        FocusOn(edit);
        QTest::keyClicks(edit, start);
        QLineEdit plain;
        plain.setMaxLength(UserLimit(field));
        plain.setFont(edit->font());
        plain.resize(edit->size());
        plain.setText(start);
        QPoint at;
        for (QLineEdit *each : {edit, &plain}) {
            if (length > 0)
                each->setSelection(from, length);
            else
                each->setCursorPosition(from);
        }
        if (way == "drop") {
            while (at.x() < edit->width() && edit->cursorPositionAt(at) != from)
                at += QPoint(1, 0);
            at.setY(edit->height() / 2);
            QCOMPARE(edit->cursorPositionAt(at), from);
            QCOMPARE(plain.cursorPositionAt(at), from);
        }

        BoxAnswerer answerer;
        if (way == "type") {
            for (const char32_t code : input.toUcs4()) {
                const QString key = QString::fromUcs4(&code, 1);
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, key, Qt::NoModifier);
                Press(&plain, Qt::Key_unknown, Qt::NoModifier, key);
            }
        } else if (way == "paste") {
            QApplication::clipboard()->setText(input);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            plain.paste();
        } else if (way == "drop") {
            Drop(edit, at, input);
            Drop(&plain, at, input);
        } else if (way == "input method") {
            Commit(edit, input);
            Commit(&plain, input);
        } else {
            for (QLineEdit *each : {edit, &plain})
                Accessibly(each, way, input, from);
            QCOMPARE(answerer.prompts.size(), 0); // the check waits for the event loop
            QCoreApplication::processEvents();
        }
        QCOMPARE(answerer.prompts.size(), prompts);
        if (prompts > 0 || !expected.isEmpty())
            QCOMPARE(edit->text(), expected);
        else
            QCOMPARE(StateOf(*edit), StateOf(plain));
        VerifyInStep();
    }

    // The program's "incalculable !" is longer than the user may type in Hexa; a paste
    // over it is cut to the user's 12 characters, which then convert.
    void fifteenFsPastedOverIncalculable()
    {
        Convert("Text3", "101");
        QLineEdit *edit = Field("Text2");
        QCOMPARE(edit->text(), QString("incalculable !"));
        FocusOn(edit);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(QString(15, 'F'));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(StateOf(*edit), QString("\"FFFFFFFFFFFF\" caret 12"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(Texts(), (QStringList{"281474976710655", QString(12, 'F'), QString(48, '1')}));
    }

    // Undo and redo, step by step: where no conversion takes part, grouping, the text,
    // the selection and whether undo and redo are enabled are those of a plain
    // QLineEdit fed the same keys; where one does, the row gives every state.
    void undo_data()
    {
        // clang-format off
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected"); // empty: the plain field's
        QTest::newRow("123, undo, redo") << "Text1"
            << QStringList{"type 123", "undo", "redo"} << QStringList{};
        QTest::newRow("12, Backspace, 3, undo three times, redo three times") << "Text1"
            << QStringList{"type 12", "key Backspace", "type 3", "undo", "undo", "undo", "redo",
                           "redo", "redo"} << QStringList{};
        QTest::newRow("123, Left, 4, undo twice") << "Text3"
            << QStringList{"type 101", "key Left", "type 1", "undo", "undo"} << QStringList{};
        QTest::newRow("123, Home, Shift+Right, 98, undo, redo") << "Text1"
            << QStringList{"type 123", "key Home", "key Shift+Right", "type 98", "undo", "redo"}
            << QStringList{};
        QTest::newRow("12, paste 34, 5, undo three times") << "Text1"
            << QStringList{"type 12", "paste 34", "type 5", "undo", "undo", "undo"} << QStringList{};
        QTest::newRow("1234, Home, Delete twice, undo") << "Text1"
            << QStringList{"type 1234", "key Home", "key Delete", "key Delete", "undo", "undo"}
            << QStringList{};
        QTest::newRow("123, Ctrl+Backspace, undo, redo") << "Text1"
            << QStringList{"type 123", "key Ctrl+Backspace", "undo", "redo"} << QStringList{};
        QTest::newRow("123, Home, Ctrl+Delete, undo, redo") << "Text1"
            << QStringList{"type 123", "key Home", "key Ctrl+Delete", "undo", "redo"}
            << QStringList{};
        QTest::newRow("1234, Left, Ctrl+K, undo") << "Text1"
            << QStringList{"type 1234", "key Left", "key Left", "key Ctrl+K", "undo"}
            << QStringList{};
        QTest::newRow("123, Ctrl+A, Backspace, 4, undo, redo") << "Text2"
            << QStringList{"type 123", "key Ctrl+A", "key Backspace", "type 4", "undo", "redo"}
            << QStringList{};
        QTest::newRow("7, Ctrl+A, 7, undo, redo") << "Text1"
            << QStringList{"type 7", "key Ctrl+A", "type 7", "undo", "redo"} << QStringList{};
        // Redo puts back the selection the field had just before the next edit.
        QTest::newRow("1010, Shift+Left, 0, undo twice, redo") << "Text3"
            << QStringList{"type 1010", "key Shift+Left", "type 0", "undo", "undo", "redo"}
            << QStringList{};
        QTest::newRow("123456, Backspace twice, Home, Delete twice, undo 3 times, redo twice")
            << "Text1"
            << QStringList{"type 123456", "key Backspace", "key Backspace", "key Home",
                           "key Delete", "key Delete", "undo", "undo", "undo", "redo", "redo"}
            << QStringList{};
        QTest::newRow("1234567, Ctrl+A, paste 9876543210, undo twice, redo twice") << "Text1"
            << QStringList{"type 1234567", "key Ctrl+A", "paste 9876543210", "undo", "undo",
                           "redo", "redo"}
            << QStringList{};
        QTest::newRow("1234567890, Ctrl+A, paste 1234567, undo twice, redo twice") << "Text1"
            << QStringList{"type 1234567890", "key Ctrl+A", "paste 1234567", "undo", "undo",
                           "redo", "redo"}
            << QStringList{};
        // An input method's commits join the run of typing as keys do.
        QTest::newRow("input method: 1, 2, 3 committed, undo, redo") << "Text1"
            << QStringList{"commit 1", "commit 2", "commit 3", "undo", "redo"} << QStringList{};
        QTest::newRow("12 typed, 34 committed, 5 typed, undo, redo") << "Text1"
            << QStringList{"type 12", "commit 34", "type 5", "undo", "redo"} << QStringList{};
        QTest::newRow("twelve Fs, 147 selected in Decimal, 0, undo twice") << "Text1"
            << QStringList{"convert Text2 FFFFFFFFFFFF", "key Home", "key Right", "key Right",
                           "key Shift+Right", "key Shift+Right", "key Shift+Right", "type 0",
                           "undo", "undo"}
            << QStringList{"\"281474976710655\" caret 15, undo off", "-", "-", "-", "-", "-",
                           "\"281474976710655\" caret 5 selected 2+3, undo off",
                           "\"2804976710655\" caret 3, undo on",
                           "\"281474976710655\" caret 5 selected 2+3, undo off, redo on",
                           "\"281474976710655\" caret 5 selected 2+3, undo off, redo on"};
        QTest::newRow("twelve Fs, End, Backspace in Decimal, undo") << "Text1"
            << QStringList{"convert Text2 FFFFFFFFFFFF", "key End", "key Backspace", "undo",
                           "key Backspace"}
            << QStringList{"-", "-", "\"28147497671065\" caret 14, undo on",
                           "\"281474976710655\" caret 15, undo off, redo on",
                           "\"28147497671065\" caret 14, undo on"};
        QTest::newRow("FF in Hexa, 1 and 255 converted from Decimal, undo in Hexa") << "Text2"
            << QStringList{"type FF", "convert Text1 1", "convert Text1 255", "undo"}
            << QStringList{"\"FF\" caret 2, undo on", "\"1\" caret 1, undo off",
                           "\"FF\" caret 2, undo off", "\"FF\" caret 2, undo off"};
        QTest::newRow("FF in Hexa, 255 converted from Decimal, undo in Hexa") << "Text2"
            << QStringList{"type FF", "convert Text1 255", "undo"}
            << QStringList{"\"FF\" caret 2, undo on", "\"FF\" caret 2, undo off",
                           "\"FF\" caret 2, undo off"};
        QTest::newRow("incalculable !, Ctrl+A, A, undo, redo") << "Text2"
            << QStringList{"convert Text3 101", "key Ctrl+A", "type A", "undo", "redo"}
            << QStringList{"-", "-", "\"A\" caret 1, undo on",
                           "\"incalculable !\" caret 14 selected 0+14, undo off, redo on",
                           "\"A\" caret 1, undo on"};
        // clang-format on
    }
    void undo()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QLineEdit *edit = Field(field.toLatin1().constData());
        QLineEdit plain;
        plain.setMaxLength(UserLimit(field));
        BoxAnswerer answerer;
        const auto state = [](const QLineEdit &shown, bool canUndo, bool canRedo) {
            QString text = StateOf(shown) + (canUndo ? ", undo on" : ", undo off");
            return canRedo ? text + ", redo on" : text;
        };
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QString &step = steps.at(i);
            const QString argument = step.section(' ', 1);
            if (step.startsWith("convert ")) {
                Convert(argument.section(' ', 0, 0).toLatin1().constData(),
                        argument.section(' ', 1));
                FocusOn(edit);
                continue;
            }
            FocusOn(edit);
            if (step.startsWith("type ")) {
                QTest::keyClicks(edit, argument);
                for (const QChar c : argument)
                    Press(&plain, Qt::Key_unknown, Qt::NoModifier, c);
            } else if (step.startsWith("paste ")) {
                QApplication::clipboard()->setText(argument);
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                plain.paste();
            } else if (step.startsWith("commit ")) { // by an input method
                Commit(edit, argument);
                Commit(&plain, argument);
            } else if (step == "undo" || step == "redo") {
                QTest::keyClick(edit, Qt::Key_Z,
                                step == "undo" ? Qt::ControlModifier
                                               : Qt::ControlModifier | Qt::ShiftModifier);
                step == "undo" ? plain.undo() : plain.redo();
            } else {
                const QKeySequence keys(argument);
                const Qt::Key key = keys[0].key();
                const Qt::KeyboardModifiers modifiers = keys[0].keyboardModifiers();
                QTest::keyClick(edit, key, modifiers);
                Press(&plain, key, modifiers);
            }
            const QString shown =
                state(*edit, Enabled(edit, "edit-undo"), Enabled(edit, "edit-redo"));
            if (expected.isEmpty())
                QCOMPARE(shown, state(plain, plain.isUndoAvailable(), plain.isRedoAvailable()));
            else if (expected.at(i) != "-")
                QCOMPARE(shown, expected.at(i));
            VerifyInStep();
        }
        QCOMPARE(answerer.prompts, QStringList());
    }

    // However many edits, the history keeps its last steps only.
    void theHistoryIsBounded()
    {
        QLineEdit *edit = Field("Text1");
        FocusOn(edit);
        for (int i = 0; i < 1000; ++i) {
            QTest::keyClick(edit, Qt::Key_1);
            QTest::keyClick(edit, Qt::Key_Backspace);
        }
        int steps = 0;
        while (Enabled(edit, "edit-undo") && steps <= 2000) {
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            ++steps;
        }
        QCOMPARE(steps, FieldHistory::kSteps);
        QCOMPARE(edit->text(), QString()); // the oldest kept step: before a 1 was typed
    }

    // An accessibility call that leads to a prompt returns at once: the check and the
    // prompt wait for the event loop.
    void anAccessibleSetReturnsBeforeItsPrompt()
    {
        BoxAnswerer answerer;
        QLineEdit *edit = Field("Text3");
        QAccessible::queryAccessibleInterface(edit)->setText(QAccessible::Value, "1x");
        QCOMPARE(answerer.prompts, QStringList());
        QVERIFY(!QApplication::activeModalWidget());
        QCoreApplication::processEvents();
        QCOMPARE(answerer.prompts, QStringList{kBinaryOnly});
        QCOMPARE(edit->text(), QString("1"));
        VerifyInStep();
    }

    // Enter converts what the field shows, a text just set by an assistive tool too,
    // before the event loop has come to it.
    void enterRightAfterAnAccessibleSet()
    {
        QLineEdit *edit = Field("Text1");
        FocusOn(edit);
        Accessibly(edit, "accessible set", "255");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(Texts(), (QStringList{"255", "FF", "11111111"}));
        VerifyInStep();
    }

    // Edits that arrive while a prompt is open wait until it is closed, are then checked
    // as usual, one prompt at a time, and none is lost.
    void editsWhileAPromptIsOpen_data()
    {
        // clang-format off
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("first");  // committed by an input method
        QTest::addColumn<QString>("way");    // of the edit made while its prompt is open
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("held"); // by the form while the first prompt is up
        QTest::addColumn<int>("prompts");
        QTest::addColumn<QString>("text");
        QTest::newRow("input method: 日, then a tab") << "Text1" << QString::fromUtf8("日")
            << "input method" << "\t" << QString::fromUtf8("日") << 2 << "";
        QTest::newRow("12x, then an accessible set of 99y") << "Text1" << "12x"
            << "accessible set" << "99y" << "12x" << 2 << "99";
        // The tool's text, 101x, ends in x again: its own prompt, after the first.
        QTest::newRow("1x, then an accessible insert of 10 at 0") << "Text3" << "1x"
            << "accessible insert" << "10" << "1x" << 2 << "101";
        QTest::newRow("FG, then an input method's 1") << "Text2" << "FG" << "input method"
            << "1" << "FG" << 1 << "F1";
        // clang-format on
    }
    void editsWhileAPromptIsOpen()
    {
        QFETCH(QString, field);
        QFETCH(QString, first);
        QFETCH(QString, way);
        QFETCH(QString, second);
        QFETCH(QString, held);
        QFETCH(int, prompts);
        QFETCH(QString, text);
        QLineEdit *edit = Field(field.toLatin1().constData());
        const FieldId id = field == "Text1"   ? FieldId::Text1
                           : field == "Text2" ? FieldId::Text2
                                              : FieldId::Text3;
        FocusOn(edit);
        BoxAnswerer answerer;
        bool sent = false;
        std::optional<QString> heldWhileUp;
        answerer.holdOpen = [&] {
            if (sent) {
                // At the next look at the first prompt, with the event loop run in
                // between: the edit waits, the form still holds what the prompt is about.
                if (!heldWhileUp)
                    heldWhileUp = ToQString(form->FieldOf(id).text);
                return false;
            }
            sent = true;
            if (way == "input method") {
                Commit(edit, second);
            } else {
                Accessibly(edit, way, second);
            }
            // Back at once, with the first prompt still the only one.
            return true;
        };
        Commit(edit, first);
        QCoreApplication::processEvents();
        QVERIFY(sent);
        QCOMPARE(heldWhileUp.value_or("(not seen)"), held);
        QCOMPARE(answerer.prompts.size(), prompts);
        QCOMPARE(answerer.mostOpenAtOnce, 1);
        QCOMPARE(edit->text(), text);
        VerifyInStep();
    }

    // An edit that waits behind a prompt is applied as it was made, or not at all: a
    // program write into its field that comes after it replaces it, as it would have
    // with no prompt in between. Meanwhile the field, and what an assistive tool reads
    // back, show the waiting text, cut to the field's limit as a plain field's would be.
    void anEditWaitingBehindAPrompt_data()
    {
        // clang-format off
        QTest::addColumn<QString>("field");  // where the first text is committed
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("enter");     // pressed after it
        QTest::addColumn<QString>("target"); // set by a tool while the prompt is up
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("readBack"); // the target's accessible text meanwhile
        QTest::addColumn<QStringList>("texts"); // the three fields at the end
        QTest::newRow("1G2 in Hexa, Enter, a tool sets Decimal to 7") << "Text2" << "1G2"
            << true << "Text1" << "7" << "7" << QStringList{"258", "", ""};
        QTest::newRow("1x in Decimal, a tool sets 14 nines") << "Text1" << "1x" << false
            << "Text1" << QString(14, '9') << QString(10, '9')
            << QStringList{QString(10, '9'), "", ""};
        // Characters as a user sees them: an emoji is one.
        const QString eight = "1" + QString::fromUtf8("👍").repeated(8);
        QTest::newRow("1x in Decimal, a tool sets 1, eight emoji and 2222") << "Text1" << "1x"
            << false << "Text1" << eight + "2222" << eight + "2"
            << QStringList{eight + "2", "", ""};
        // clang-format on
    }
    void anEditWaitingBehindAPrompt()
    {
        QFETCH(QString, field);
        QFETCH(QString, first);
        QFETCH(bool, enter);
        QFETCH(QString, target);
        QFETCH(QString, set);
        QFETCH(QString, readBack);
        QFETCH(QStringList, texts);
        QLineEdit *edit = Field(field.toLatin1().constData());
        QLineEdit *other = Field(target.toLatin1().constData());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(other);
        FocusOn(edit);
        BoxAnswerer answerer;
        bool sent = false;
        QStringList seen; // the accessible value, the text interface's text, the widget's
        answerer.holdOpen = [&] {
            if (sent)
                return false;
            sent = true;
            Accessibly(other, "accessible set", set);
            QAccessibleTextInterface *text = accessible->textInterface();
            seen << accessible->text(QAccessible::Value) << text->text(0, text->characterCount())
                 << other->text();
            return true;
        };
        Commit(edit, first);
        if (enter)
            QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(sent);
        QCOMPARE(seen, (QStringList{readBack, readBack, readBack}));
        QVERIFY(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
        QCOMPARE(Texts(), texts);
        VerifyInStep();
    }

    // In a number longer than the field's limit, written by the program, typing over a
    // selection replaces it; an edit that would make the text longer still is cut
    // to what it replaces, and a key with nothing to replace is refused, caret kept.
    void editingALongProgramWrite_data()
    {
        // clang-format off
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::newRow("3 over the first digit") << 0 << 1 << "3" << false << "381474976710655" << 1;
        QTest::newRow("9 at the end") << 15 << 0 << "9" << false << "281474976710655" << 15;
        QTest::newRow("1 in the middle") << 5 << 0 << "1" << false << "281474976710655" << 5;
        QTest::newRow("123 pasted over two digits")
            << 1 << 2 << "123" << true << "212474976710655" << 3;
        // clang-format on
    }
    void editingALongProgramWrite()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, input);
        QFETCH(bool, paste);
        QFETCH(QString, text);
        QFETCH(int, caret);
        Convert("Text2", "FFFFFFFFFFFF");
        QLineEdit *edit = Field("Text1");
        QCOMPARE(edit->text(), QString("281474976710655"));
        edit->setFocus();
        edit->setSelection(start, length);
        if (paste) {
            QApplication::clipboard()->setText(input);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(edit, input);
        }
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->cursorPosition(), caret);
        VerifyInStep();
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
