#pragma once

#include <QLineEdit>
#include <QString>

#include <algorithm>

// A caret and the other end of the selection, in the widget's own units (UTF-16).
struct Selection {
    int cursor = 0;
    int anchor = 0;
    bool operator==(const Selection &) const = default;
};

// What a field shows: its text and its selection. An undo step puts one back.
struct FieldState {
    QString text;
    Selection selection;
    bool operator==(const FieldState &) const = default;
};

// How an edit joins the step before it in the field's history, as in Qt's own fields:
// a run of typing, of Backspace or of Delete is one step, and an edit that removes a
// selection, a paste or a move of the caret in between begins a new one. After an edit
// that only removed a selection, any edit joins it.
struct Grouping {
    enum class Run { None, Typing, Erasing, Deleting };
    // Whether the edit may join the step before it or begins a step of its own.
    enum class Start { JoinsStep, OpensStep };
    // Whether the next edit may join the step this edit ends, or begins a new one.
    enum class End { LeavesOpen, ClosesStep };

    // An edit that joins the step before it, where that is a run of the same kind or
    // only removed a selection.
    static constexpr Grouping Joining(Run run) { return {run, Start::JoinsStep, End::LeavesOpen}; }
    // An edit that begins a step of its own and lets the next one join it.
    static constexpr Grouping Opening(Run run) { return {run, Start::OpensStep, End::LeavesOpen}; }
    // An edit that is a step of its own, which no later edit joins.
    static constexpr Grouping Alone(Run run) { return {run, Start::OpensStep, End::ClosesStep}; }

    Run run = Run::None;
    Start start = Start::OpensStep;
    End end = End::LeavesOpen;
};

inline Selection SelectionOf(const QLineEdit &edit)
{
    const int cursor = edit.cursorPosition();
    if (!edit.hasSelectedText())
        return {cursor, cursor};
    const int start = edit.selectionStart();
    const int end = start + static_cast<int>(edit.selectedText().size());
    return {cursor, cursor == start ? end : start};
}

inline void Select(QLineEdit &edit, Selection selection)
{
    const int length = static_cast<int>(edit.text().size());
    const int cursor = std::clamp(selection.cursor, 0, length);
    const int anchor = std::clamp(selection.anchor, 0, length);
    if (cursor == anchor)
        edit.setCursorPosition(cursor);
    else
        edit.setSelection(anchor, cursor - anchor);
}
