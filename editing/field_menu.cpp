#include "editing/field_menu.h"

#include "editing/field_history.h"

#include <QLineEdit>
#include <QMenu>

#include <memory>

namespace {

// Whether an entry of QLineEdit's standard menu is the one Qt names `name` and labels
// `label`. Newer Qt versions give the entries object names ("edit-undo"); 6.4 does not,
// and there the entry is known by its text: QLineEdit's own translation of the label,
// followed, where menus show shortcuts, by a tab and the keys.
bool IsStandardEntry(const QAction &entry, const char *name, const char *label)
{
    if (entry.objectName() == QLatin1String(name))
        return true;
    return entry.objectName().isEmpty() &&
           entry.text().section(u'\t', 0, 0) == QLineEdit::tr(label);
}

} // namespace

FieldMenu::FieldMenu(QLineEdit &edit, FieldHistory &history) : m_edit(edit), m_history(history)
{
    m_edit.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_edit, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { Show(m_edit.mapToGlobal(at)); });
}

void FieldMenu::Show(QPoint at)
{
    QAction &undo = m_history.UndoAction();
    QAction &redo = m_history.RedoAction();
    const std::unique_ptr<QMenu> menu(m_edit.createStandardContextMenu());
    // The widget's own undo and redo in its standard menu give way to the history's,
    // in their place.
    const QList<QAction *> actions = menu->actions();
    for (QAction *entry : actions) {
        QAction *own = nullptr;
        if (IsStandardEntry(*entry, "edit-undo", "&Undo"))
            own = &undo;
        else if (IsStandardEntry(*entry, "edit-redo", "&Redo"))
            own = &redo;
        if (own) {
            menu->insertAction(entry, own);
            menu->removeAction(entry);
        }
    }
    menu->exec(at);
}
