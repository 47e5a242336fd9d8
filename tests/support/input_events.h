#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class QLineEdit;
class QWidget;

// Sends a key to a widget as the window system would, without the shortcut machinery:
// for the plain field that serves as the oracle.
void Press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString &text = {});

void Drop(QWidget *widget, QPoint at, const QString &text);

void Commit(QWidget *widget, const QString &text);

// Sets a field's text, or inserts into it, through the accessibility interface, as an
// assistive tool does.
void Accessibly(QLineEdit *edit, const QString &way, const QString &text, int at = 0);

// What a field shows, for comparing it with the oracle: text, caret, selection.
QString StateOf(const QLineEdit &edit);

// How many characters a user may type into a field.
int UserLimit(const QString &field);
