#include "editing/field_history.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QUndoCommand>

#include <memory>
#include <optional>

namespace {

// One step: the state before and after an edit, or a run of them.
class Step final : public QUndoCommand {
public:
    Step(FieldState before, FieldState after, Grouping grouping, Selection opening,
         const std::function<void(const FieldState &)> &restore)
        : m_before(std::move(before)), m_after(std::move(after)), m_grouping(grouping),
          m_opening(opening), m_restore(restore)
    {
    }

    void undo() override { m_restore(m_before); }
    // The stack redoes a step as it is pushed; the edit is already in the field then.
    // As in Qt's own fields, a redone step that a later one closed (its edit began after
    // a move of the caret, a paste, or over a selection) puts back its text with the
    // selection noted when that edit began (Opening in EditCapture), even where that
    // edit has since been undone and another made; Select keeps the caret within the
    // text, where Qt's fields would put it past its end.
    void redo() override
    {
        if (m_done) {
            FieldState shown = m_after;
            if (m_closing)
                shown.selection = *m_closing;
            m_restore(shown);
        }
        m_done = true;
    }
    int id() const override { return 1; }
    // The stack offers each new edit to the step on top of it, which Qt's fields also
    // join or close: an edit that begins a step of its own closes the one before it,
    // which no later edit then joins, and notes where it began.
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto &next = static_cast<const Step &>(*other); // NOLINT: every step is one
        if (m_closing)
            return false;
        if (next.m_grouping.start == Grouping::Start::OpensStep ||
            m_grouping.end == Grouping::End::ClosesStep) {
            m_closing = next.m_opening;
            return false;
        }
        const bool sameRun =
            m_grouping.run == Grouping::Run::None || m_grouping.run == next.m_grouping.run;
        if (!sameRun)
            return false;
        m_after = next.m_after;
        m_grouping.run = next.m_grouping.run;
        m_grouping.end = next.m_grouping.end;
        return true;
    }

private:
    FieldState m_before;
    FieldState m_after;
    Grouping m_grouping;
    Selection m_opening;
    std::optional<Selection> m_closing; // noted by the step that closed this one
    const std::function<void(const FieldState &)> &m_restore;
    bool m_done = false;
};

} // namespace

FieldHistory::FieldHistory(QLineEdit &edit, std::function<void(const FieldState &)> restore)
    : m_edit(edit), m_restore(std::move(restore))
{
    m_stack.setUndoLimit(kSteps);
}

void FieldHistory::BindActions()
{
    if (m_undo)
        return;
    m_undo.emplace("&Undo");
    m_redo.emplace("&Redo");
    const auto bind = [this](QAction &action, const char *name, QKeySequence::StandardKey keys,
                             bool enabled) {
        action.setObjectName(name);
        action.setShortcuts(keys);
        action.setShortcutContext(Qt::WidgetShortcut);
        action.setEnabled(enabled);
        m_edit.addAction(&action);
    };
    bind(*m_undo, "edit-undo", QKeySequence::Undo, m_stack.canUndo());
    bind(*m_redo, "edit-redo", QKeySequence::Redo, m_stack.canRedo());
    connect(&m_stack, &QUndoStack::canUndoChanged, &*m_undo, &QAction::setEnabled);
    connect(&m_stack, &QUndoStack::canRedoChanged, &*m_redo, &QAction::setEnabled);
    connect(&*m_undo, &QAction::triggered, &m_stack, &QUndoStack::undo);
    connect(&*m_redo, &QAction::triggered, &m_stack, &QUndoStack::redo);
}

bool FieldHistory::IsHistoryKey(const QEvent &event)
{
    if (event.type() != QEvent::ShortcutOverride && event.type() != QEvent::KeyPress)
        return false;
    const auto &key = static_cast<const QKeyEvent &>(event); // NOLINT: the type says it is one
    return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo);
}

void FieldHistory::Record(const FieldState &before, const FieldState &after, Grouping grouping,
                          Selection opening)
{
    BindActions();
    // The stack owns its steps.
    m_stack.push(new Step(before, after, grouping, opening, m_restore));
}

QAction &FieldHistory::UndoAction()
{
    BindActions();
    return *m_undo;
}

QAction &FieldHistory::RedoAction()
{
    BindActions();
    return *m_redo;
}
