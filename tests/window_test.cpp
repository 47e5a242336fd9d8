#include "form/form.h"
#include "window/converter_window.h"
#include "window/look.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <array>
#include <memory>
#include <utility>

namespace {

// Answers every attention box as a user would, and keeps what each one showed.
class BoxAnswerer {
public:
    BoxAnswerer()
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            titles << box->windowTitle();
            prompts << box->text();
            buttons << static_cast<int>(box->buttons().size());
            icons << box->icon();
            if (holdOpen && holdOpen())
                return;
            box->button(QMessageBox::Ok)->click();
        });
        m_poll.start();
    }

    QStringList titles;
    QStringList prompts;
    QList<int> buttons;
    QList<QMessageBox::Icon> icons;
    std::function<bool()> holdOpen; // keeps the box up while it says so

private:
    QTimer m_poll;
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

const QString kDigitsOnly = "Please enter only numbers from 0 to 9 !!";

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ConverterWindow> window;
    std::unique_ptr<Form1> form;

    void Open(double clockSpeed)
    {
        form.reset();
        window = std::make_unique<ConverterWindow>(clockSpeed);
        form = std::make_unique<Form1>(*window, *window, *window);
        window->Bind(*form);
        window->Form_Load();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        form->Start();
    }
    QLineEdit *Field(const char *name) { return window->findChild<QLineEdit *>(name); }
    QLabel *Label(const char *name) { return window->findChild<QLabel *>(name); }
    // The form and the widget must always agree on a field's text.
    void VerifyInStep()
    {
        for (const FieldId field : {FieldId::Text1, FieldId::Text2, FieldId::Text3})
            QCOMPARE(window->FieldWidget(field)->text(), ToQString(form->FieldOf(field).text));
    }

private slots:
    void init() { Open(1.0); }
    void cleanup()
    {
        form.reset();
        window.reset();
    }

    void geometry_data()
    {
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
    }
    void geometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        auto *widget = window->findChild<QWidget *>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15,
                                           twips.height() / 15));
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

    void textsTooltipsAndColours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("Label2") << "Label2" << "Hexa" << QColor(0, 192, 0);
        QTest::newRow("Label1") << "Label1" << "Decimal" << QColor(0, 192, 0);
        QTest::newRow("Label3") << "Label3" << "Binary" << QColor(0, 192, 0);
        QTest::newRow("Label5") << "Label5" << "[Valtry Corp]" << QColor(0, 255, 0);
        QTest::newRow("Label6") << "Label6" << ">> Oxbrin Converter <<" << QColor(0, 192, 0);
        QTest::newRow("Label4") << "Label4" << "Email at : valtry@example.com" << QColor(0, 255, 0);
    }
    void textsTooltipsAndColours()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QLabel *label = Label(name.toLatin1().constData());
        QCOMPARE(label->text(), text);
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
        QVERIFY(!label->autoFillBackground());
    }

    void fieldsLookAndAnnounce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("accessibleName");
        QTest::newRow("Text1") << "Text1" << "Type an integer an press \"Enter\"..." << "decimal";
        QTest::newRow("Text2") << "Text2" << "Type an hexadecimal code an press \"Enter\"..."
                               << "hexadecimal";
        QTest::newRow("Text3") << "Text3" << "Type a binary number and press \"Enter\"..."
                               << "binary";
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
        QCOMPARE(edit->palette().color(QPalette::Base), QColor(Qt::black));
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(0, 255, 0));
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

        QLabel *banner = Label("Label4");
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

    void startFocusAndTabOrder()
    {
        QTRY_COMPARE(QApplication::focusWidget(), Field("Text1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Field("Text2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Field("Text3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Field("Text1"));
    }

    void enterConvertsFromEachField_data()
    {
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
        QTRY_COMPARE(QApplication::focusWidget(), Field("Text1"));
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
            {"e and a combining accent", true, combining, {{{2, ""}, {1, "e"}, {2, ""}}}},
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
        const QString own = field == "Text1"   ? kDigitsOnly
                            : field == "Text2" ? QString("Please enter 0,1,2,3,4,5,6,7,8,9 or "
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

    void bannerAlternates()
    {
        Open(20.0); // a hold of four seconds passes in a fifth of a second
        QLabel *banner = Label("Label4");
        const QString greeting = "Another Kormun Production Greetz To All Members !";
        const QString contact = "  Email at : valtry@example.com";
        QTRY_COMPARE_WITH_TIMEOUT(banner->text(), greeting, 100);
        QTRY_COMPARE_WITH_TIMEOUT(banner->text(), contact, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(banner->text(), greeting, 1000);
    }

    void bannerKeepsItsRhythmWhileABoxIsOpen()
    {
        Open(20.0);
        QLabel *banner = Label("Label4");
        QStringList seen;
        BoxAnswerer answerer;
        answerer.holdOpen = [&] {
            if (seen.isEmpty() || seen.back() != banner->text())
                seen << banner->text();
            return seen.size() < 3;
        };
        QTest::keyClicks(Field("Text1"), "x");
        QVERIFY(seen.size() >= 3);
        QCOMPARE(Field("Text1")->text(), QString());
    }

    // Real time: the greeting stays about four seconds, and the fields answer meanwhile.
    void bannerHoldsFourRealSeconds()
    {
        QLabel *banner = Label("Label4");
        const QString greeting = "Another Kormun Production Greetz To All Members !";
        QTRY_COMPARE_WITH_TIMEOUT(banner->text(), greeting, 200);
        QElapsedTimer held;
        held.start();
        QTest::keyClicks(Field("Text1"), "16");
        QTest::keyClick(Field("Text1"), Qt::Key_Return);
        QCOMPARE(Field("Text2")->text(), QString("10"));
        QTRY_VERIFY_WITH_TIMEOUT(banner->text() != greeting, 5000);
        QVERIFY2(held.elapsed() >= 3900 && held.elapsed() <= 4400,
                 qPrintable(QString::number(held.elapsed())));
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
