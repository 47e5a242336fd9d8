#include "editing/field_history.h"
#include "form/form.h"
#include "tests/support/box_answerer.h"
#include "tests/support/converter_fixture.h"
#include "tests/support/input_events.h"
#include "window/converter_window.h"
#include "window/text_conversions.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <array>
#include <random>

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
        // Undo and redo are no move of the caret: the edit after them joins the step on
        // top where it would have joined it before, and a redone step ends with the caret
        // where a field of Qt's noted the next step began, one past an insertion's caret
        // and one before a Backspace's.
        QTest::newRow("9, Home, 6, undo twice, redo, paste 101") << "Text1"
            << QStringList{"type 9", "key Home", "type 6", "undo", "undo", "redo", "paste 101"}
            << QStringList{};
        QTest::newRow("4, undo, redo, 5, undo") << "Text1"
            << QStringList{"type 4", "undo", "redo", "type 5", "undo"} << QStringList{};
        QTest::newRow("0, Backspace, undo, 1, undo") << "Text1"
            << QStringList{"type 0", "key Backspace", "undo", "type 1", "undo"} << QStringList{};
        QTest::newRow("13, Backspace, 0, undo, Backspace, undo") << "Text1"
            << QStringList{"type 13", "key Backspace", "type 0", "undo", "key Backspace", "undo"}
            << QStringList{};
        QTest::newRow("09, Backspace, undo, redo, Backspace, undo") << "Text1"
            << QStringList{"type 09", "key Backspace", "undo", "redo", "key Backspace", "undo"}
            << QStringList{};
        QTest::newRow("4, Backspace, 5, undo twice, 3, undo") << "Text1"
            << QStringList{"type 4", "key Backspace", "type 5", "undo", "undo", "type 3", "undo"}
            << QStringList{};
        QTest::newRow("paste 20, Backspace, undo twice, redo") << "Text1"
            << QStringList{"paste 20", "key Backspace", "undo", "undo", "redo"} << QStringList{};
        QTest::newRow("1 in Binary, Alt+Backspace, Ctrl+Y, 0, Alt+Backspace, Alt+Shift+Backspace")
            << "Text3"
            << QStringList{"type 1", "undo Alt+Backspace", "redo Ctrl+Y", "type 0",
                           "undo Alt+Backspace", "redo Alt+Shift+Backspace"}
            << QStringList{};
        // Where a plain field's redo would put the caret past the end of its text (the next
        // step began at the end, after a paste or a move), and would then insert after a
        // gap (9 7), the field has the caret at the end.
        QTest::newRow("9, paste 5, undo twice, redo, 7, undo") << "Text1"
            << QStringList{"type 9", "paste 5", "undo", "undo", "redo", "type 7", "undo"}
            << QStringList{"\"9\" caret 1, undo on", "\"95\" caret 2, undo on",
                           "\"9\" caret 1, undo on, redo on", "\"\" caret 0, undo off, redo on",
                           "\"9\" caret 1, undo on, redo on", "\"97\" caret 2, undo on",
                           "\"9\" caret 1, undo on, redo on"};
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
            Step(*edit, plain, step);
            const QString shown = HistoryState(*edit);
            if (expected.isEmpty())
                QCOMPARE(shown, PlainState(plain));
            else if (expected.at(i) != "-")
                QCOMPARE(shown, expected.at(i));
            VerifyInStep();
        }
        QCOMPARE(answerer.prompts, QStringList());
    }

    // Random sequences of the edits a user makes most, with undo and redo among them,
    // in Decimal and in Binary (whose limit is far longer), each fed to the field and to
    // a plain QLineEdit of the same limit: after each step both show the same text,
    // caret and selection, and agree on whether undo and redo are on. The seeds are
    // fixed, so a failure names a sequence that fails again, with the shortest part of
    // it that still fails: that belongs in undo_data.
    void aPlainFieldAgreesOnRandomSequences()
    {
        constexpr int kSeeds = 320;
        constexpr int kSteps = 25;
        QStringList diverged;
        int cutShort = 0;
        for (const QString &field : {QString("Text1"), QString("Text3")}) {
            for (int seed = 1; seed <= kSeeds; ++seed) {
                QStringList steps = RandomSteps(field, seed, kSteps);
                const Outcome outcome = Compared(field, steps);
                cutShort += outcome.cutShort ? 1 : 0;
                if (outcome.divergence.isEmpty())
                    continue;
                diverged << QString("%1 seed %2: %3").arg(field).arg(seed).arg(outcome.divergence);
                // Without the steps that it still fails without.
                for (qsizetype i = steps.size() - 1; i >= 0; --i) {
                    QStringList fewer = steps;
                    fewer.removeAt(i);
                    if (!Compared(field, fewer).divergence.isEmpty())
                        steps = fewer;
                }
                diverged << "  shortest: " + Compared(field, steps).divergence;
            }
        }
        for (const QString &line : diverged)
            qInfo().noquote() << line;
        qInfo("%d of %d sequences of %d steps compared up to a redo that put the plain "
              "field's caret past the end of its text, and no further",
              cutShort, 2 * kSeeds, kSteps);
        QVERIFY2(
            diverged.isEmpty(),
            qPrintable(
                QString("%1 of %2 sequences diverged").arg(diverged.size() / 2).arg(2 * kSeeds)));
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

private:
    // One step of a sequence, given as the same events to the field and to the plain
    // field: "type 12" (keys with their text), "paste 34" (Ctrl+V), "commit 3" (an input
    // method's text), "undo" or "redo" (the first of Qt's keys for it) or either with the
    // keys named ("redo Ctrl+Y"), or "key" and a key sequence.
    static void Step(QLineEdit &edit, QLineEdit &plain, const QString &step)
    {
        const QString argument = step.section(' ', 1);
        const auto both = [&](const QKeyCombination &keys, const QString &text = {}) {
            QTest::keyClick(&edit, keys.key(), keys.keyboardModifiers());
            Press(&plain, keys.key(), keys.keyboardModifiers(), text);
        };
        if (step.startsWith("type ")) {
            for (const QChar c : argument) {
                QTest::keyClick(&edit, c.toLatin1());
                Press(&plain, Qt::Key_unknown, Qt::NoModifier, c);
            }
        } else if (step.startsWith("paste ")) {
            QApplication::clipboard()->setText(argument);
            both(QKeySequence(QKeySequence::Paste)[0]);
        } else if (step.startsWith("commit ")) {
            Commit(&edit, argument);
            Commit(&plain, argument);
        } else if (step.startsWith("undo")) {
            both(argument.isEmpty() ? QKeySequence(QKeySequence::Undo)[0]
                                    : QKeySequence(argument)[0]);
        } else if (step.startsWith("redo")) {
            both(argument.isEmpty() ? QKeySequence(QKeySequence::Redo)[0]
                                    : QKeySequence(argument)[0]);
        } else {
            both(QKeySequence(argument)[0]);
        }
    }

    // What a sequence came to: the steps up to the first on which the field and the
    // plain field differ, and both states then (or nothing, where they agree), and
    // whether it was cut short where the plain field's caret went past its text.
    struct Outcome {
        QString divergence;
        bool cutShort = false;
    };

    // Feeds the steps to the field, in a converter opened anew, and to a plain field
    // beside it. Where a redo leaves the plain field's caret past the end of its text
    // (see undo_data), the field has it at the end: that step is compared so, and the
    // rest of the sequence is left out, since from there the plain field inserts after
    // a gap.
    Outcome Compared(const QString &field, const QStringList &steps)
    {
        Close();
        Open();
        QLineEdit *edit = Field(field);
        FocusOn(edit);
        QLineEdit plain;
        plain.setMaxLength(UserLimit(field));
        BoxAnswerer answerer;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            Step(*edit, plain, steps.at(i));
            const bool pastTheEnd = plain.cursorPosition() > plain.text().size();
            const QString shown = HistoryState(*edit);
            const QString oracle = PlainState(plain);
            if (shown != oracle || !answerer.prompts.isEmpty() || !InStep()) {
                return {QString("%1: the field %2, a plain field %3")
                            .arg(steps.mid(0, i + 1).join(", "), shown, oracle),
                        pastTheEnd};
            }
            if (pastTheEnd)
                return {{}, true};
        }
        return {};
    }

    // Whether the form and the widgets agree on every field's text.
    bool InStep()
    {
        return std::ranges::all_of(
            std::array{FieldId::Text1, FieldId::Text2, FieldId::Text3}, [this](FieldId field) {
                return Window().FieldWidget(field)->text() == ToQString(Form().FieldOf(field).text);
            });
    }

    // Text, caret, selection, and whether undo and redo are on, of the field (its
    // history's actions) and of a plain QLineEdit (its own history).
    static QString HistoryState(QLineEdit &edit)
    {
        return WithHistory(edit, Enabled(&edit, "edit-undo"), Enabled(&edit, "edit-redo"));
    }
    // A caret past the end of the plain field's text counts as at its end.
    static QString PlainState(const QLineEdit &plain)
    {
        if (plain.cursorPosition() <= plain.text().size())
            return WithHistory(plain, plain.isUndoAvailable(), plain.isRedoAvailable());
        QLineEdit atTheEnd(plain.text());
        return WithHistory(atTheEnd, plain.isUndoAvailable(), plain.isRedoAvailable());
    }
    static QString WithHistory(const QLineEdit &shown, bool canUndo, bool canRedo)
    {
        QString text = StateOf(shown) + (canUndo ? ", undo on" : ", undo off");
        return canRedo ? text + ", redo on" : text;
    }

    // A sequence of the steps above, drawn with a fixed seed: digits of the field's
    // notation typed, Backspace, Home and End, a short paste, undo, and redo by each of
    // Qt's keys for it.
    static QStringList RandomSteps(const QString &field, int seed, int count)
    {
        std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
        const QString digits = field == "Text3" ? "01" : "0123456789";
        const auto digit = [&] {
            return digits.at(
                std::uniform_int_distribution<qsizetype>(0, digits.size() - 1)(random));
        };
        const auto keysFor = [](QKeySequence::StandardKey key) {
            QStringList names;
            for (const QKeySequence &keys : QKeySequence::keyBindings(key))
                names << keys.toString(QKeySequence::PortableText);
            return names;
        };
        const QStringList undoKeys = keysFor(QKeySequence::Undo);
        const QStringList redoKeys = keysFor(QKeySequence::Redo);
        const auto oneOf = [&](const QStringList &names) {
            return names.at(std::uniform_int_distribution<qsizetype>(0, names.size() - 1)(random));
        };
        // Weights of: type, Backspace, Home, End, paste, undo, redo.
        std::discrete_distribution<int> kind({6, 2, 1, 1, 1, 3, 3});
        QStringList steps;
        while (steps.size() < count) {
            switch (kind(random)) {
            case 0:
                steps << QString("type %1").arg(digit());
                break;
            case 1:
                steps << "key Backspace";
                break;
            case 2:
                steps << "key Home";
                break;
            case 3:
                steps << "key End";
                break;
            case 4: {
                QString pasted;
                const int length = std::uniform_int_distribution(1, 3)(random);
                for (int i = 0; i < length; ++i)
                    pasted += digit();
                steps << "paste " + pasted;
                break;
            }
            case 5:
                steps << "undo " + oneOf(undoKeys);
                break;
            default:
                steps << "redo " + oneOf(redoKeys);
                break;
            }
        }
        return steps;
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header; without it the class's meta-object code would be missing at link time.
QTEST_MAIN(UndoTest)
#include "undo_test.moc"
