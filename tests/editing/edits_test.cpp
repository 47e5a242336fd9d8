#include "form/field.h"
#include "tests/support/box_answerer.h"
#include "tests/support/converter_fixture.h"
#include "tests/support/input_events.h"
#include "window/text_conversions.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <optional>

// The user's edits on their way to the form: every way a field's text can change,
// each applied once and checked on its last character, as a plain QLineEdit would
// take it; edits that wait behind a prompt; and edits in a text longer than the
// user's limit.
class EditsTest : public ConverterFixture {
    Q_OBJECT

private slots:
    void init() { Open(); }
    void cleanup() { Close(); }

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

    // A tool's edit that comes to nothing once cut to the room (a digit put before a full
    // field's ten) leaves the field as it was, and what the tool reads back right after
    // its call says so: the call itself returns nothing.
    void aToolsEditThatComesToNothingReadsBackTheOldText_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("input");
        QTest::newRow("1234567890, accessible set 91234567890") << "accessible set"
                                                                << "91234567890";
        QTest::newRow("1234567890, accessible insert 9 at 0") << "accessible insert"
                                                              << "9";
    }
    void aToolsEditThatComesToNothingReadsBackTheOldText()
    {
        QFETCH(QString, way);
        QFETCH(QString, input);
        QLineEdit *edit = Field("Text1");
        FocusOn(edit);
        QTest::keyClicks(edit, "1234567890");
        Accessibly(edit, way, input, 0);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
        QCOMPARE(accessible->text(QAccessible::Value), QString("1234567890"));
        QCOMPARE(accessible->textInterface()->text(0, 10), QString("1234567890"));
        QCoreApplication::processEvents();
        QCOMPARE(accessible->text(QAccessible::Value), QString("1234567890"));
        QCOMPARE(edit->text(), QString("1234567890"));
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
        // The tool's insertion waits, and is then made where the tool made it, at the
        // start of the 1 that the first prompt left: no x comes back with it.
        QTest::newRow("1x, then an accessible insert of 10 at 0") << "Text3" << "1x"
            << "accessible insert" << "10" << "1x" << 1 << "101";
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
                    heldWhileUp = ToQString(Form().FieldOf(id).text);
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

QTEST_MAIN(EditsTest)
#include "edits_test.moc"
