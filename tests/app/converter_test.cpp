/*
 * Drives the converter's window through Qt Test with simulated keys, focus changes and clipboard
 * pastes, then compares the field texts, the prompts and the banner label. The data-driven tests
 * have a _data slot that fills a table and a slot of the same base name that runs once for each
 * row. Rejected input opens a message box while the key event is still being handled, so a
 * BoxAnswerer has to exist before such a key is sent; it records what was shown for the checks
 * that follow. The banner tests move time on with Wait and read the label between steps.
 */
#include "form/graphemes.h"
#include "tests/support/box_answerer.h"
#include "tests/support/converter_fixture.h"
#include "tests/typed_cases.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <array>
#include <string_view>
#include <utility>

namespace {

const QString kGreetingText = "Another Kormun Production Greetz To All Members !";
// The two leading spaces matter: the label starts without them, so this text shows that the timers
// wrote the line.
const QString kContact = "  Email at : valtry@example.com";

} // namespace

// The whole converter as a user meets it: the focus and the tab order, Enter in each
// field, the prompts for wrong characters, and the banner's rhythm.
class ConverterTest : public ConverterFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every test function and every data row, so no row
    // inherits text or banner state from the one before.
    void init() { Open(); }
    void cleanup() { Close(); }

    void startFocusAndTabOrder()
    {
        // Focus arrives only once the window is activated, which the event loop delivers later.
        // Each Tab then goes to whichever widget holds the focus, so the test follows the real
        // chain round to Text1.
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
        // The keypad key is Key_Enter with a modifier, a different code from Key_Return. The field
        // typed into keeps its text, so ff stays in lower case.
        QTest::newRow("ff in Text2, keypad Enter")
            << "Text2" << "ff" << true << QStringList{"255", "ff", "11111111"};
        // Three digits make no whole group of four, so there is no hexadecimal form, while the
        // decimal value is still 4 + 1 = 5.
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
        // The temporary byte array lives until the end of this statement, so its pointer is valid
        // only for the call.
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
        // A column needs a type known to Qt's meta-type system, so the row carries an index and
        // the test looks the case up.
        for (std::size_t i = 0; i < kTypedCases.size(); ++i)
            QTest::newRow(kTypedCases.at(i).name) << static_cast<int>(i);
    }
    void typedThenEnter()
    {
        QFETCH(int, row);
        const TypedCase &typed = kTypedCases.at(static_cast<std::size_t>(row));
        BoxAnswerer answerer;
        QLineEdit *edit = Window().FieldWidget(typed.field);
        edit->setFocus();
        const Characters characters(typed.typed);
        for (std::size_t i = 0; i < characters.Count(); ++i) {
            // One character may span several code points, such as a letter and its combining mark.
            // They go out in one event, so the form sees them arrive together.
            const std::u32string_view character = characters[i];
            // The line edit inserts the event's text, so the key code can stay unknown.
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
        // Comparing whole lists checks the number and the order of the prompts as well as their
        // wording.
        QCOMPARE(answerer.prompts, prompts);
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
        // Read by Orca 50 and later only when it takes no focus.
        QCOMPARE(answerer.promptFocusable, QList<bool>{false});
        QCOMPARE(Field("Text1")->text(), QString("12"));
        // The box belonged to the window and gave the focus back to the field.
        WaitForFocus(Field("Text1"));
        QCOMPARE(QApplication::focusWidget(), Field("Text1"));
        VerifyInStep();
    }

    void theHexadecimalLimitAsAUserMeetsIt()
    {
        // Fifteen digits are keyed and twelve stay: D, E and F fall beyond the limit.
        QTest::keyClicks(Field("Text2"), "123456789ABCDEF");
        QCOMPARE(Field("Text2")->text(), QString("123456789ABC"));
        VerifyInStep();
    }

    void anEmojiIsOneCharacter()
    {
        BoxAnswerer answerer;
        QLineEdit *edit = Field("Text3");
        QTest::keyClicks(edit, "1");
        // The emoji is one code point but two QChars. A check by QChar would prompt twice or leave
        // half a pair behind.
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
        // Only 1 and 0 occur, which all three fields accept, so the length limits of 10, 12 and 51
        // alone decide what remains.
        const QString digits = QString("10").repeated(5000);
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        // A bare e is a valid hexadecimal digit, so the prompt expected in Text2 shows that letter
        // and accent are judged as one character.
        const QString combining = QString("e") + QChar(0x0301);
        // Only the end of the text is checked: the last mark is rejected with one prompt, then the
        // 1 passes and the leading mark stays, hence left(2).
        const QString rlm = QString(QChar(0x200F)) + "1" + QChar(0x200F);
        // The NUL is appended as a QChar because a C string literal would be read only up to it.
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
        // Checking works backwards from the end and stops at the first accepted character. For
        // "-1.5 3" the final 3 satisfies Text1 and Text2, so everything stays. Text3 rejects 3,
        // the space, 5 and the point in turn, giving four prompts, and stops at "-1".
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
        // This order must match the outcome array, since both are read with the same index.
        // Thirteen inputs into three fields give 39 rows.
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
        // Selecting first makes the deletion a single user edit, from the full text straight to an
        // empty one.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // Taken after the field was emptied, so later differences come from the input alone. The
        // tested field is stored too, which keeps the positions aligned with the loop below.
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
        // The total and the count of the field's own wording must both match, so a prompt
        // belonging to another field fails the test.
        QCOMPARE(answerer.prompts.size(), prompts);
        QCOMPARE(answerer.prompts.count(own), prompts);
        QCOMPARE(edit->text(), text);
        int index = 0;
        for (const char *name : {"Text1", "Text2", "Text3"}) {
            if (name != field)
                QCOMPARE(Field(name)->text(), others.at(index));
            // Advances for the skipped field too, or the later names would be compared with the
            // wrong saved text.
            ++index;
        }
        VerifyInStep();
    }

    void bannerAlternatesEveryFourSeconds()
    {
        // The first tick comes after 1 ms, then each line stays for 4 s plus the other timer's 1
        // ms. Counted from the start, the changes fall at 0.001, 4.002 and 8.003 s, and the
        // readings at 3.991, 4.011, 8.001 and 8.021 s lie just before and after them.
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
        // Runs while the box is open: each call moves time on by a second and notes the banner
        // only when it changed. The box is held until three texts are seen, which takes two
        // changes, a little over eight seconds.
        answerer.holdOpen = [&] {
            Wait(1.0);
            if (seen.back() != banner->text())
                seen << banner->text();
            return seen.size() < 3;
        };
        // This call returns only once the box has closed, so the locals captured by reference are
        // still alive whenever the lambda runs.
        QTest::keyClicks(Field("Text1"), "x");
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(seen, (QStringList{kGreetingText, kContact, kGreetingText}));
        QCOMPARE(Field("Text1")->text(), QString("16"));
    }
};

// Supplies a main that creates the QApplication widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ConverterTest)
#include "converter_test.moc"
