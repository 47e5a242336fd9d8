/*
 * Builds Qt input events by hand and delivers them straight to a widget, and describes a line
 * edit's state as text for comparison. sendEvent returns only after the widget has handled the
 * event, so the effect can be checked at once and the events can live on the stack.
 */
#include "tests/support/input_events.h"

#include <QAccessible>
#include <QApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>

void Press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

void Drop(QWidget *widget, QPoint at, const QString &text)
{
    // Both events keep only a pointer to this data, so it must outlive the drop.
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
}

void Commit(QWidget *widget, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(widget, &commit);
}

void Accessibly(QLineEdit *edit, const QString &way, const QString &text, int at)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
    // Any other way inserts the text at the given position; a widget without an editable text
    // interface is left unchanged.
    if (way == "accessible set")
        accessible->setText(QAccessible::Value, text);
    else if (QAccessibleEditableTextInterface *editable = accessible->editableTextInterface())
        editable->insertText(at, text);
}

QString StateOf(const QLineEdit &edit)
{
    QString state = QString("\"%1\" caret %2").arg(edit.text()).arg(edit.cursorPosition());
    // With "1234", the caret at 3 and "23" selected, the result ends in "caret 3 selected 1+2":
    // start, then length.
    if (edit.hasSelectedText())
        state +=
            QString(" selected %1+%2").arg(edit.selectionStart()).arg(edit.selectedText().size());
    return state;
}

int UserLimit(const QString &field)
{
    return field == "Text1" ? 10 : field == "Text2" ? 12 : 51;
}
