#pragma once

#include "editing/field_state.h"

#include <QAction>
#include <QObject>
#include <QUndoStack>

#include <functional>
#include <optional>

// One field's history of edits, kept by Qt's undo stack. A step puts back exactly the
// text and selection the field had; a run of typing is one step, as in Qt's own fields
// (Grouping); the history is bounded. Its undo and redo actions are bound to the field:
// their keys work while it has the focus, and the field's menu (FieldMenu) shows them.
class FieldHistory final : public QObject {
public:
    // restore puts a state back into the form and the field.
    FieldHistory(QLineEdit &edit, std::function<void(const FieldState &)> restore);

    // An edit as the field took it: from the state before to the state after, and the
    // selection noted where it began (EditCapture::Change::opening), which a redo of the
    // step before puts back if this edit begins a step of its own.
    void Record(const FieldState &before, const FieldState &after, Grouping grouping,
                Selection opening);
    // The program wrote the field: what the user did before is gone.
    void Clear() { m_stack.clear(); }
    // The undo and redo actions, made at the first call if no edit made them before.
    QAction &UndoAction();
    QAction &RedoAction();

    // The undo and redo keys, as the field is asked whether it claims them
    // (ShortcutOverride) and as it would get them (KeyPress). The widget's own handling
    // of them would use the widget's history: kept from the field, they go to the
    // actions' shortcuts, and when an action is disabled (or not made yet, with nothing
    // recorded) the key does nothing.
    static bool IsHistoryKey(const QEvent &event);

    static constexpr int kSteps = 100;

private:
    // Makes the actions at the history's first use: the first edit, or the menu.
    void BindActions();

    QLineEdit &m_edit;
    std::function<void(const FieldState &)> m_restore;
    QUndoStack m_stack;
    std::optional<QAction> m_undo;
    std::optional<QAction> m_redo;
};
