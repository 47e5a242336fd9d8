/*
 * Sends keys, clipboard pastes, input-method commits and menu picks to the form's fields and
 * checks what undo and redo make of them. The large table is written as short step strings:
 * undo_data lists them, and undo plays each one on the real field and, except for conversions, on
 * a plain QLineEdit beside it, then compares the two descriptions or uses those given in the row.
 * The other tests cover cases with a fixed outcome: a paste cut to the limit, a refused character,
 * a program write and the history's length.
 */
#include "editing/field_history.h"
#include "tests/support/box_answerer.h"
#include "tests/support/converter_fixture.h"
#include "tests/support/input_events.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>

// Each field's undo history: its steps as a plain QLineEdit groups them, its keys and
// its menu's entries, and what a refused character or a program write does to it.
class UndoTest : public ConverterFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every test function and also around every data row, so
    // no row of undo_data sees the text or history of the row before it.
    void init() { Open(); }
    void cleanup() { Close(); }

    // The typed 12 leaves room for 8 of the 13 pasted digits, so 34567890 goes in and the rest is
    // dropped. Undo must take those 8 back as one step, and redo must bring back the cut text, not
    // the full clipboard.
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
        // The same step is taken back and redone through the menu, so the keys and the menu
        // entries are shown to work on one history.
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
        // The letter is refused with one prompt, which leaves 10 in the field.
        QTest::keyClicks(edit, "10a");
        QCOMPARE(answerer.prompts, QStringList{kBinaryOnly});
        QCOMPARE(edit->text(), QString("10"));
        // The field gets the focus back after the prompt, before the undo key is sent.
        FocusOn(edit);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString());
        // One undo has emptied the field and nothing is left to undo: 1 and 0 were a single step,
        // and the refused letter added none of its own.
        QVERIFY(!Enabled(edit, "edit-undo"));
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(edit->text(), QString("10"));
        QCOMPARE(edit->cursorPosition(), 2);
        // The count is still the one from typing, so neither undo nor redo put the refused letter
        // through the check again.
        QCOMPARE(answerer.prompts.size(), 1);
        VerifyInStep();
    }

    // A conversion's write replaces the text the field's history led to.
    void aProgramWriteStartsANewHistory()
    {
        // The typed 11 gives the field a history of its own before the conversion of 5 overwrites
        // it with 101. The undo below must therefore neither bring 11 back nor empty the field.
        QTest::keyClicks(Field("Text3"), "11");
        Convert("Text1", "5");
        QLineEdit *edit = Field("Text3");
        QCOMPARE(edit->text(), QString("101"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString("101"));
        QVERIFY(!Enabled(edit, "edit-undo"));
    }

    // Undo and redo, step by step: where no conversion takes part, grouping, the text,
    // the selection and whether undo and redo are enabled are those of a plain
    // QLineEdit fed the same keys; where one does, the row gives every state.
    void undo_data()
    {
        // clang-format off
        QTest::addColumn<QString>("field");
        // A step is a verb and, after the first space, its argument: type, paste, commit, convert
        // or key; undo and redo stand alone.
        QTest::addColumn<QStringList>("steps");
        // A list that isn't empty is indexed by step number, so it needs an entry in every
        // position; "-" holds the place of a state that is not compared.
        QTest::addColumn<QStringList>("expected"); // empty: the plain field's
        QTest::newRow("123, undo, redo") << "Text1"
            << QStringList{"type 123", "undo", "redo"} << QStringList{};
        QTest::newRow("12, Backspace, 3, undo three times, redo three times") << "Text1"
            << QStringList{"type 12", "key Backspace", "type 3", "undo", "undo", "undo", "redo",
                           "redo", "redo"} << QStringList{};
        QTest::newRow("123, Left, 4, undo twice") << "Text3"
            << QStringList{"type 101", "key Left", "type 1", "undo", "undo"} << QStringList{};
        // Shift+Right selects the 1, so the 9 replaces it and the 8 is plainly inserted: 123
        // becomes 923, then 9823. Undo has to cope with a replacement and an insertion typed in
        // one go.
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
        // The text is 7 before and after the replacement, so a history that only looked for
        // changed text would miss this edit.
        QTest::newRow("7, Ctrl+A, 7, undo, redo") << "Text1"
            << QStringList{"type 7", "key Ctrl+A", "type 7", "undo", "redo"} << QStringList{};
        // Redo puts back the selection the field had just before the next edit.
        QTest::newRow("1010, Shift+Left, 0, undo twice, redo") << "Text3"
            << QStringList{"type 1010", "key Shift+Left", "type 0", "undo", "undo", "redo"}
            << QStringList{};
        // Backspace shortens 123456 to 1234 and Delete then takes it to 34, so two runs of
        // removals at opposite ends of the text come before the undos.
        QTest::newRow("123456, Backspace twice, Home, Delete twice, undo 3 times, redo twice")
            << "Text1"
            << QStringList{"type 123456", "key Backspace", "key Backspace", "key Home",
                           "key Delete", "key Delete", "undo", "undo", "undo", "redo", "redo"}
            << QStringList{};
        // The selected 7 digits go before the limit of 10 is applied, so all 10 pasted digits fit.
        // The next row swaps the lengths, to undo from a shorter text to a full one.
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
        // The written number has 15 digits, over the limit of 10. Typing 0 over the 147 at
        // positions 2 to 4 leaves 13 digits and the caret at 3; undo must restore all 15 with the
        // selection, although a user could not type them. The second undo finds nothing and
        // changes nothing.
        QTest::newRow("twelve Fs, 147 selected in Decimal, 0, undo twice") << "Text1"
            << QStringList{"convert Text2 FFFFFFFFFFFF", "key Home", "key Right", "key Right",
                           "key Shift+Right", "key Shift+Right", "key Shift+Right", "type 0",
                           "undo", "undo"}
            << QStringList{"\"281474976710655\" caret 15, undo off", "-", "-", "-", "-", "-",
                           "\"281474976710655\" caret 5 selected 2+3, undo off",
                           "\"2804976710655\" caret 3, undo on",
                           "\"281474976710655\" caret 5 selected 2+3, undo off, redo on",
                           "\"281474976710655\" caret 5 selected 2+3, undo off, redo on"};
        // The last Backspace comes after an undo, and its expected state has no "redo on": a new
        // edit discards what could have been redone.
        QTest::newRow("twelve Fs, End, Backspace in Decimal, undo") << "Text1"
            << QStringList{"convert Text2 FFFFFFFFFFFF", "key End", "key Backspace", "undo",
                           "key Backspace"}
            << QStringList{"-", "-", "\"28147497671065\" caret 14, undo on",
                           "\"281474976710655\" caret 15, undo off, redo on",
                           "\"28147497671065\" caret 14, undo on"};
        // The second conversion writes the very text that was typed at first. Undo still has
        // nothing to go back to, neither the 1 nor the empty field.
        QTest::newRow("FF in Hexa, 1 and 255 converted from Decimal, undo in Hexa") << "Text2"
            << QStringList{"type FF", "convert Text1 1", "convert Text1 255", "undo"}
            << QStringList{"\"FF\" caret 2, undo on", "\"1\" caret 1, undo off",
                           "\"FF\" caret 2, undo off", "\"FF\" caret 2, undo off"};
        // Here the conversion writes FF over an FF already shown. The write ends the typed history
        // even though the text does not change.
        QTest::newRow("FF in Hexa, 255 converted from Decimal, undo in Hexa") << "Text2"
            << QStringList{"type FF", "convert Text1 255", "undo"}
            << QStringList{"\"FF\" caret 2, undo on", "\"FF\" caret 2, undo off",
                           "\"FF\" caret 2, undo off"};
        // Undo brings back 14 characters in a field where the user may enter 12, with all of them
        // selected as they were before the A.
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
        // With the same limit, a paste or a run of keys is cut at the same character in both
        // fields.
        plain.setMaxLength(UserLimit(field));
        BoxAnswerer answerer;
        // The two flags are passed in because they come from different places: the real field's
        // from its menu entries, the plain field's from QLineEdit itself.
        const auto state = [](const QLineEdit &shown, bool canUndo, bool canRedo) {
            QString text = StateOf(shown) + (canUndo ? ", undo on" : ", undo off");
            // Redo is mentioned only when it is enabled, so an expected text without it also
            // requires redo to be off.
            return canRedo ? text + ", redo on" : text;
        };
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QString &step = steps.at(i);
            // Everything after the first space is kept, so "convert Text2 FF" gives "Text2 FF",
            // which the convert branch splits once more; for undo and redo it is empty.
            const QString argument = step.section(' ', 1);
            // The plain field has no counterpart to a conversion and is not told of it, so a row
            // with this step has to bring its own expected list.
            if (step.startsWith("convert ")) {
                Convert(argument.section(' ', 0, 0).toLatin1().constData(),
                        argument.section(' ', 1));
                FocusOn(edit);
                continue;
            }
            FocusOn(edit);
            if (step.startsWith("type ")) {
                QTest::keyClicks(edit, argument);
                // The plain field gets one key press per character, as the real one does, because
                // setting the text in one call would not build up the same undo steps.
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
                // Every step that no earlier branch matched ends here and is read as a key name,
                // such as Shift+Right, so a new verb needs its own branch above. Only the first
                // key of the sequence is used.
                const QKeySequence keys(argument);
                const Qt::Key key = keys[0].key();
                const Qt::KeyboardModifiers modifiers = keys[0].keyboardModifiers();
                QTest::keyClick(edit, key, modifiers);
                Press(&plain, key, modifiers);
            }
            const QString shown =
                state(*edit, Enabled(edit, "edit-undo"), Enabled(edit, "edit-redo"));
            // The comparison is made inside the loop, so a wrong state is caught at the step that
            // caused it and not hidden by later ones.
            if (expected.isEmpty())
                QCOMPARE(shown, state(plain, plain.isUndoAvailable(), plain.isRedoAvailable()));
            else if (expected.at(i) != "-")
                QCOMPARE(shown, expected.at(i));
            VerifyInStep();
        }
        // The rows use only characters their field accepts, so a prompt at any step, undo and redo
        // included, fails the test.
        QCOMPARE(answerer.prompts, QStringList());
    }

    // However many edits, the history keeps its last steps only.
    void theHistoryIsBounded()
    {
        QLineEdit *edit = Field("Text1");
        FocusOn(edit);
        // Each round makes two edits of different kinds, an insertion and a removal, which do not
        // join into one step: 2000 steps in all if none were dropped.
        for (int i = 0; i < 1000; ++i) {
            QTest::keyClick(edit, Qt::Key_1);
            QTest::keyClick(edit, Qt::Key_Backspace);
        }
        int steps = 0;
        // The count ends the loop at 2001 even if undo never became disabled, so a broken history
        // fails the comparison below instead of hanging the test.
        while (Enabled(edit, "edit-undo") && steps <= 2000) {
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            ++steps;
        }
        QCOMPARE(steps, FieldHistory::kSteps);
        // The text was empty before the undos and alternates between 1 and empty with each one, so
        // this check also relies on kSteps being even.
        QCOMPARE(edit->text(), QString()); // the oldest kept step: before a 1 was typed
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header; without it the class's meta-object code would be missing at link time.
QTEST_MAIN(UndoTest)
#include "undo_test.moc"
