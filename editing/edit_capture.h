#pragma once

#include "editing/field_state.h"

#include <QObject>

#include <functional>
#include <optional>
#include <utility>

class QKeyEvent;

// Catches the user's edits of one field as they are made. Before each event that can
// change the text (a key, an input method's text, a drop, a middle click, the context
// menu), it notes the text, the selection and the range that the event is about to
// replace; when the text then changes, it hands the change over with that range. An
// assistive tool's insertion, deletion or replacement through the accessibility
// interface comes with the range the tool gave (ToolEditEvent); a change that comes
// with no event at all (a text set whole through that interface, which the widget
// reports without textEdited) comes without one. It sees the field's events
// through the binding's one filter, which says in what order (FormBinding::eventFilter).
class EditCapture final : public QObject {
public:
    // Where a change came from: an event of the window system's, or an assistive tool
    // through the accessibility interface.
    enum class Source { Event, Tool };
    struct Change {
        QString before; // the text when the event began
        QString after;
        // The range of `before` that the event replaced, in UTF-16 units; nothing for
        // a change that came with no event.
        std::optional<std::pair<int, int>> replaced;
        Selection selection; // before the change
        Grouping grouping;
        Source source = Source::Tool; // with no event noticed: a tool set the whole text
        // Where a field of Qt's notes this edit began, should it begin a step: what a redo
        // of the step before then puts back (FieldHistory::Record).
        Selection opening{};
    };

    EditCapture(QLineEdit &edit, std::function<void(const Change &)> deliver);

    // The edit has been dealt with and the history holds it; the field's selection now is
    // where the next edit starts from. With End::ClosesStep, that next edit begins a new
    // step whatever it is.
    void Settled(Grouping::End next = Grouping::End::LeavesOpen);
    // The field's selection changed, but no edit joined the history: an undo or a redo
    // put a state back, or an edit changed nothing (refused, or cut to nothing at the
    // limit). As in Qt's fields, the next edit then begins a new step if it would have
    // before (the caret moved before it), or if `next` closes the step.
    void SettledWithoutStep(Grouping::End next = Grouping::End::LeavesOpen);

    // An event on its way to the field, before the field handles it.
    void Notice(const QEvent &event);

private:
    // What an event is about to do. For a deletion key with nothing selected, the
    // range is the caret, and the side says where the deleted characters lie.
    struct Expected {
        enum class Side { Replaced, BeforeCaret, AfterCaret };
        QString before;
        Selection selection;
        int start = 0;
        int end = 0;
        Side side = Side::Replaced;
        Grouping grouping;
        // The widget selects the deleted word first, and its undo puts that selection back.
        bool selectsWord = false;
        Source source = Source::Event;
    };

    Expected OverSelection(Grouping grouping) const;
    static Selection Opening(const Expected &expected, Selection selection, int start, int end);
    Expected ForKey(const QKeyEvent &key) const;
    void Changed(const QString &after);

    QLineEdit &m_edit;
    std::function<void(const Change &)> m_deliver;
    std::optional<Expected> m_expected;
    bool m_edited = false; // textEdited came for the change now arriving
    Selection m_settled;
    bool m_moved = true; // the caret moved since the last edit
};
