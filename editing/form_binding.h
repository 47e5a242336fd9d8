// editing/: the user's edits on their way to the form, each field's undo history and
// context menu.
#pragma once

#include "editing/edit_capture.h"
#include "editing/field_history.h"
#include "editing/field_menu.h"
#include "form/field.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <deque>
#include <memory>

class ConverterWindow;
class Form1;
class QLineEdit;

// Carries what the user does in the window to the form. Each field has its edit
// capture, which hands over every change of its text that the program did not make,
// as the edit it was; its history, whose actions undo and redo; its context menu,
// which shows those actions; and its returnPressed, which is Enter. The binding is the
// one event filter on the fields, and eventFilter says which of them sees which event,
// in what order. The program's own writes reach the widgets with their signals
// blocked, so a change that arrives here is never the form's echo.
//
// One edit at a time: an edit that arrives while the form is busy with another, or
// with a conversion (a prompt is open, say), waits, and is applied and checked once
// that is over. An edit made through the accessibility interface (an assistive tool's
// set, insertion, deletion or replacement) is applied from the event loop, so that the
// caller gets its answer at once and never waits for a prompt to be dismissed.
class FormBinding final : public QObject {
public:
    FormBinding(ConverterWindow &window, Form1 &form);
    // Takes the filter off the fields first, so that no event the fields get while the
    // parts go (the history's actions leaving them) reaches a binding half torn down.
    ~FormBinding() override;
    FormBinding(const FormBinding &) = delete;
    FormBinding &operator=(const FormBinding &) = delete;
    FormBinding(FormBinding &&) = delete;
    FormBinding &operator=(FormBinding &&) = delete;

    // The program wrote the field (told by the form's view).
    void ProgramWrote(FieldId field);

protected:
    // The one event filter on each field: what a key, or any other event, does to a
    // field is decided here and in this order, before the widget sees the event.
    //
    // 1. The undo and redo keys (QKeySequence::Undo, Redo) stop here, both as the
    //    ShortcutOverride that asks whether the field claims them and as a KeyPress
    //    (FieldHistory::IsHistoryKey). Unclaimed, they reach the shortcuts of the
    //    field's undo and redo actions (FieldHistory), which put a step back through
    //    Restore and Form1::Restore; with an action disabled, the key does nothing.
    //    The capture never sees them.
    // 2. Every other event goes to the capture (EditCapture::Notice), which notes a
    //    move of the caret since the last edit (the next edit then begins a new step)
    //    and, for an event that can change the text, the range it is about to replace:
    //    a key (EditCapture::ForKey: typing, Backspace, Delete, Cut, Paste, the word
    //    and line deletions), an input method's text, a drop, a middle click, the
    //    context menu.
    // 3. Then the widget handles the event as QLineEdit does. A change of the text
    //    comes back through the capture as the edit it was (Changed, Apply,
    //    Form1::Edit, then the field's change handler). Enter and Return make the
    //    widget emit returnPressed, which is Enter here (Enter, Form1::KeyPress with
    //    kEnter, the field's Enter handler): the only key that reaches Form1::KeyPress,
    //    whose handlers act on Enter alone. Keys that only move the caret or the
    //    selection, or copy, stay the widget's.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Pending {
        FieldId field;
        FieldEdit edit;
        QString after; // what the field shows once the widget made the edit
        Selection selection;
        Grouping grouping;
        Selection opening;
    };
    struct PerField {
        std::unique_ptr<EditCapture> capture;
        std::unique_ptr<FieldHistory> history;
        std::unique_ptr<FieldMenu> menu; // shows the history's actions: goes before it
    };

    static std::size_t Index(FieldId field) { return static_cast<std::size_t>(field); }
    QLineEdit &Widget(FieldId field) const;
    void Changed(FieldId field, const EditCapture::Change &change);
    void Drain();
    void Apply(const Pending &pending);
    void Restore(FieldId field, const FieldState &state);
    void Enter(FieldId field);

    ConverterWindow &m_window;
    Form1 &m_form;
    std::array<PerField, 3> m_fields;
    std::deque<Pending> m_queue;
    QTimer m_later; // applies the waiting edits from the event loop
    // The form is busy with an edit, an undo or a redo, or a conversion: set for as long
    // as one runs (QScopedValueRollback), and the edits that arrive meanwhile wait.
    bool m_busy = false;
};
