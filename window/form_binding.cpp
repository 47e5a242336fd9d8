#include "window/form_binding.h"

#include "form/form.h"
#include "window/converter_window.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

#include <algorithm>
#include <memory>

namespace {

constexpr std::array kFields{FieldId::Text1, FieldId::Text2, FieldId::Text3};

} // namespace

FormBinding::FormBinding(ConverterWindow &window, Form1 &form) : m_window(window), m_form(form)
{
    std::array order = kFields;
    std::sort(order.begin(), order.end(), [&form](FieldId a, FieldId b) {
        return form.FieldOf(a).tabIndex < form.FieldOf(b).tabIndex;
    });
    for (std::size_t i = 0; i < order.size(); ++i) {
        const FieldId field = order.at(i);
        m_window.ShowText(field, form.FieldOf(field).text, TextLength(form.FieldOf(field).text));
        if (i > 0)
            QWidget::setTabOrder(Widget(order.at(i - 1)), Widget(field));
    }
    m_window.ShowBanner(form.Label4());
    Widget(form.Focused())->setFocus();

    for (const FieldId field : kFields) {
        QLineEdit *edit = Widget(field);
        edit->installEventFilter(this);
        // textChanged, unlike textEdited, also comes for text set through the
        // accessibility interface. It comes before the widget reports its new caret,
        // so the selection kept here is still the one the change replaced.
        connect(edit, &QLineEdit::textChanged, this,
                [this, field](const QString &text) { Changed(field, text); });
        const auto track = [this, field] { RememberSelection(field); };
        connect(edit, &QLineEdit::cursorPositionChanged, this, track);
        connect(edit, &QLineEdit::selectionChanged, this, track);
    }
}

QLineEdit *FormBinding::Widget(FieldId field) const
{
    return m_window.FieldWidget(field);
}

void FormBinding::RememberSelection(FieldId field)
{
    m_selections.at(Index(field)) = SelectionOf(*Widget(field));
}

FormBinding::Selection FormBinding::SelectionOf(const QLineEdit &edit)
{
    const int cursor = edit.cursorPosition();
    if (!edit.hasSelectedText())
        return {cursor, cursor};
    const int start = edit.selectionStart();
    const int end = start + edit.selectionLength();
    return {cursor, cursor == start ? end : start};
}

void FormBinding::Select(QLineEdit &edit, Selection selection)
{
    const int length = static_cast<int>(edit.text().size());
    const int cursor = std::clamp(selection.cursor, 0, length);
    const int anchor = std::clamp(selection.anchor, 0, length);
    if (cursor == anchor)
        edit.setCursorPosition(cursor);
    else
        edit.setSelection(anchor, cursor - anchor);
}

FormBinding::History &FormBinding::FreshHistory(FieldId field)
{
    History &history = m_histories.at(Index(field));
    // A program write since the last step replaced the text those steps led to: like
    // any field whose text is set by the program, the field starts a new history.
    if (history.after != m_form.FieldOf(field).text) {
        history.undo.clear();
        history.redo.clear();
        history.after = m_form.FieldOf(field).text;
    }
    return history;
}

bool FormBinding::ApplyEdit(FieldId field, const Text &proposed, Selection selection)
{
    const Text before = m_form.FieldOf(field).text;
    m_form.Edit(field, proposed);
    const Text &after = m_form.FieldOf(field).text;
    QLineEdit *edit = Widget(field);
    if (edit->text() != ToQString(after)) {
        const QSignalBlocker blocker(edit);
        edit->setText(ToQString(after));
    }
    if (after == before) {
        // Refused whole: the text and the selection are as they were.
        Select(*edit, selection);
        return false;
    }
    return true;
}

void FormBinding::Changed(FieldId field, const QString &shown)
{
    History &history = FreshHistory(field);
    const Step before{m_form.FieldOf(field).text, m_selections.at(Index(field))};
    if (!ApplyEdit(field, ToText(shown), before.selection))
        return;
    // Events handled while a message was up may have changed the field meanwhile; the
    // step then no longer leads from what the history holds.
    if (history.after == before.text) {
        history.undo.push_back(before);
        history.redo.clear();
    } else {
        history.undo.clear();
        history.redo.clear();
    }
    history.after = m_form.FieldOf(field).text;
    RememberSelection(field);
}

bool FormBinding::CanUndo(FieldId field) const
{
    const History &history = m_histories.at(Index(field));
    return history.after == m_form.FieldOf(field).text && !history.undo.empty();
}

bool FormBinding::CanRedo(FieldId field) const
{
    const History &history = m_histories.at(Index(field));
    return history.after == m_form.FieldOf(field).text && !history.redo.empty();
}

void FormBinding::Undo(FieldId field)
{
    History &history = FreshHistory(field);
    Travel(field, history.undo, history.redo);
}

void FormBinding::Redo(FieldId field)
{
    History &history = FreshHistory(field);
    Travel(field, history.redo, history.undo);
}

// Undo and redo are edits like any other: the form bounds them by the limit and
// checks their last character. A step the form refuses stays where it was.
void FormBinding::Travel(FieldId field, std::vector<Step> &from, std::vector<Step> &to)
{
    if (from.empty())
        return;
    const Step target = from.back();
    const Step current{m_form.FieldOf(field).text, SelectionOf(*Widget(field))};
    if (!ApplyEdit(field, target.text, current.selection))
        return;
    History &history = m_histories.at(Index(field));
    if (history.after != current.text) // a message's nested events rewrote the field
        return;
    from.pop_back();
    to.push_back(current);
    history.after = m_form.FieldOf(field).text;
    QLineEdit *edit = Widget(field);
    if (history.after == target.text) {
        const QSignalBlocker blocker(edit);
        Select(*edit, target.selection);
    }
    RememberSelection(field);
}

void FormBinding::ShowMenu(FieldId field, QPoint at)
{
    QLineEdit *edit = Widget(field);
    const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    // The standard menu of an editable field opens with undo and redo, which would use
    // the widget's own history: they are turned to this one.
    const QList<QAction *> actions = menu->actions();
    if (actions.size() < 2)
        return;
    const auto redirect = [&](QAction *action, const char *name, bool enabled,
                              void (FormBinding::*step)(FieldId)) {
        action->setObjectName(name);
        disconnect(action, &QAction::triggered, edit, nullptr);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, field, step] { (this->*step)(field); });
    };
    redirect(actions.at(0), "edit-undo", CanUndo(field), &FormBinding::Undo);
    redirect(actions.at(1), "edit-redo", CanRedo(field), &FormBinding::Redo);
    menu->exec(at);
}

bool FormBinding::eventFilter(QObject *watched, QEvent *event)
{
    const auto *const found = std::find_if(kFields.begin(), kFields.end(),
                                           [&](FieldId field) { return Widget(field) == watched; });
    if (found == kFields.end())
        return false;
    const FieldId field = *found;

    switch (event->type()) {
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::ContextMenu:
        // The caret an edit by this event starts from; the widget's signals miss a
        // caret that a program write placed.
        RememberSelection(field);
        break;
    default:
        break;
    }

    switch (event->type()) {
    case QEvent::FocusIn:
        m_form.Focus(field);
        return false;
    case QEvent::ShortcutOverride: {
        // Undo and redo are the field's own keys, before any shortcut of the window.
        const auto *key = static_cast<QKeyEvent *>(event); // NOLINT: the type says it is one
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
            event->accept();
        return false;
    }
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event); // NOLINT: the type says it is one
        // The form sees the key first; the field still gets it afterwards.
        m_form.Focus(field);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            m_form.KeyPress(kEnter);
        else if (!key->text().isEmpty())
            m_form.KeyPress(key->text().toUcs4().front());
        if (key->matches(QKeySequence::Undo)) {
            Undo(field);
            return true;
        }
        if (key->matches(QKeySequence::Redo)) {
            Redo(field);
            return true;
        }
        return false;
    }
    case QEvent::ContextMenu:
        ShowMenu(field, static_cast<QContextMenuEvent *>(event)->globalPos()); // NOLINT: as above
        return true;
    default:
        return false;
    }
}
