#include "editing/edit_capture.h"

#include "accessibility/tool_edit_event.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

using Run = Grouping::Run;

// An edit that only removes a selection: any edit may join it.
constexpr Grouping kRemovesSelection = Grouping::Opening(Run::None);

} // namespace

EditCapture::EditCapture(QLineEdit &edit, std::function<void(const Change &)> deliver)
    : m_edit(edit), m_deliver(std::move(deliver)), m_settled(SelectionOf(edit))
{
    // textEdited comes just before textChanged for every change that an event made,
    // and never for text set by a program or through the accessibility interface.
    connect(&edit, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    connect(&edit, &QLineEdit::textChanged, this, &EditCapture::Changed);
}

void EditCapture::Settled(Grouping::End next)
{
    m_settled = SelectionOf(m_edit);
    m_moved = next == Grouping::End::ClosesStep;
}

void EditCapture::SettledWithoutStep(Grouping::End next)
{
    m_settled = SelectionOf(m_edit);
    m_moved = m_moved || next == Grouping::End::ClosesStep;
}

EditCapture::Expected EditCapture::OverSelection(Grouping grouping) const
{
    const Selection selection = SelectionOf(m_edit);
    return {m_edit.text(),
            selection,
            std::min(selection.cursor, selection.anchor),
            std::max(selection.cursor, selection.anchor),
            Expected::Side::Replaced,
            grouping};
}

// What a key does to the text, as QLineEdit handles it.
EditCapture::Expected EditCapture::ForKey(const QKeyEvent &key) const
{
    Expected expected = OverSelection(Grouping::Joining(Run::Typing));
    const bool selected = expected.start != expected.end;
    const auto deleting = [&](Expected::Side side, Grouping alone) {
        if (selected) {
            expected.grouping = kRemovesSelection;
        } else {
            expected.side = side;
            expected.grouping = alone;
        }
        return expected;
    };
    if (key.matches(QKeySequence::Paste)) {
        expected.grouping = Grouping::Alone(Run::Typing);
        return expected;
    }
    if (key.matches(QKeySequence::Cut))
        return deleting(Expected::Side::Replaced, kRemovesSelection);
    // The word and line deletions select what they delete first.
    if (key.matches(QKeySequence::DeleteStartOfWord)) {
        expected.selectsWord = !selected;
        return deleting(Expected::Side::BeforeCaret, kRemovesSelection);
    }
    if (key.matches(QKeySequence::DeleteEndOfWord)) {
        expected.selectsWord = !selected;
        return deleting(Expected::Side::AfterCaret, kRemovesSelection);
    }
    if (key.matches(QKeySequence::DeleteEndOfLine))
        return deleting(Expected::Side::AfterCaret, kRemovesSelection);
    if (key.matches(QKeySequence::DeleteCompleteLine)) {
        expected.start = 0;
        expected.end = static_cast<int>(expected.before.size());
        expected.grouping = kRemovesSelection;
        return expected;
    }
    if (key.key() == Qt::Key_Backspace)
        return deleting(Expected::Side::BeforeCaret, Grouping::Joining(Run::Erasing));
    if (key.matches(QKeySequence::Delete))
        return deleting(Expected::Side::AfterCaret, Grouping::Joining(Run::Deleting));
    if (selected)
        expected.grouping = Grouping::Opening(Run::Typing);
    return expected;
}

void EditCapture::Notice(const QEvent &event)
{
    // A caret moved by anything but an edit (keys, the mouse, a drag passing over the
    // field) ends the run of typing, as in Qt's own fields. The widget asks the input
    // method's query in the middle of its own edit, with the caret already past the
    // new text: that is not a move.
    if (event.type() != QEvent::InputMethodQuery && SelectionOf(m_edit) != m_settled)
        m_moved = true;
    switch (event.type()) {
    case QEvent::KeyPress: {
        const auto &key = static_cast<const QKeyEvent &>(event); // NOLINT: the type says it is one
        m_expected = ForKey(key);
        break;
    }
    case QEvent::InputMethod: {
        const auto &input = static_cast<const QInputMethodEvent &>(event); // NOLINT: as above
        Expected expected = OverSelection(Grouping::Joining(Run::Typing));
        if (expected.start != expected.end) {
            expected.grouping.start = Grouping::Start::OpensStep;
        } else if (input.replacementLength() > 0) {
            // The input method replaces text beside the caret with its own.
            const int length = static_cast<int>(expected.before.size());
            expected.start = std::clamp(expected.start + input.replacementStart(), 0, length);
            expected.end = std::clamp(expected.start + input.replacementLength(), 0, length);
            expected.grouping.start = Grouping::Start::OpensStep;
        }
        m_expected = expected;
        break;
    }
    case QEvent::Drop: {
        // Dropped text goes where the pointer is, whatever was selected.
        const auto &drop = static_cast<const QDropEvent &>(event); // NOLINT: as above
        Expected expected = OverSelection(Grouping::Joining(Run::Typing));
        expected.start = expected.end = m_edit.cursorPositionAt(drop.position().toPoint());
        m_expected = expected;
        break;
    }
    case QEvent::MouseButtonRelease: {
        // A middle click pastes the primary selection at the caret, not over a selection.
        const auto &mouse = static_cast<const QMouseEvent &>(event); // NOLINT: as above
        if (mouse.button() == Qt::MiddleButton) {
            Expected expected = OverSelection(Grouping::Joining(Run::Typing));
            expected.start = expected.end = m_edit.cursorPosition();
            m_expected = expected;
        }
        break;
    }
    case QEvent::ContextMenu:
        // The menu's paste, cut and delete each make a step of their own.
        m_expected = OverSelection(Grouping::Alone(Run::None));
        break;
    default:
        if (event.type() == ToolEditEvent::Type()) {
            // An assistive tool's edit, a step of its own; its text comes with no
            // textEdited.
            const auto &tool = static_cast<const ToolEditEvent &>(event); // NOLINT: as above
            Expected expected = OverSelection(Grouping::Alone(Run::None));
            expected.start = tool.Start();
            expected.end = tool.End();
            expected.source = Source::Tool;
            m_expected = expected;
        }
        break;
    }
}

// Qt's fields note where an edit began when they make its first change, with the caret
// already moved by it: one past the caret for an insertion, one before it for a Backspace,
// the caret for a Delete. An edit that removes a selection (also one that the widget
// selects first) notes that selection; Ctrl+K selects up to the end.
Selection EditCapture::Opening(const Expected &expected, Selection selection, int start, int end)
{
    if (selection.cursor != selection.anchor)
        return selection;
    switch (expected.side) {
    case Expected::Side::BeforeCaret:
        return {selection.cursor - 1, selection.cursor - 1};
    case Expected::Side::AfterCaret:
        if (expected.grouping.run == Run::None)
            return {end, start};
        return selection;
    case Expected::Side::Replaced:
        break;
    }
    if (start != end)
        return {start, end}; // an input method's text in place of the text beside the caret
    return {start + 1, start + 1};
}

void EditCapture::Changed(const QString &after)
{
    Change change{{}, after, std::nullopt, m_settled, Grouping::Alone(Run::None)};
    change.opening = m_settled;
    if (m_expected && (m_edited || m_expected->source == Source::Tool)) {
        const Expected &expected = *m_expected;
        int start = expected.start;
        int end = expected.end;
        const int removed = static_cast<int>(expected.before.size() - after.size());
        if (expected.side == Expected::Side::BeforeCaret)
            start = end - removed;
        else if (expected.side == Expected::Side::AfterCaret)
            end = start + removed;
        change.before = expected.before;
        change.replaced = std::pair(start, end);
        change.selection = expected.selection;
        if (expected.selectsWord) {
            // From the caret to the far end of the word: undo selects it as the widget did.
            const int caret = expected.selection.cursor;
            change.selection = {caret == start ? end : start, caret};
        }
        change.grouping = expected.grouping;
        change.source = expected.source;
        change.opening = Opening(expected, change.selection, start, end);
        if (m_moved)
            change.grouping.start = Grouping::Start::OpensStep;
    }
    m_edited = false;
    m_expected.reset();
    m_deliver(change);
}
