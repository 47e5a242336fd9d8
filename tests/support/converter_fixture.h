// tests/support/: what the window's suites share: the real converter on timers that
// only the test moves, and the ways a test works it as a user would.
#pragma once

#include "app/converter.h"
#include "tests/manual_timers.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QLineEdit;
class QWidget;

// Waits up to five seconds for the focus to reach the widget; the caller's QCOMPARE
// then says where it is. (QTRY_COMPARE does both, but from Qt 6.8 on its expansion
// narrows the timeout to an int, which -Wconversion rejects.)
void WaitForFocus(const QWidget *widget);

// The base of a window suite: the converter built and shown as the program does it,
// with time that only moves when the test moves it. A suite opens it in its init() and
// closes it in its cleanup(); a test may open a new one, once it has changed what the
// desktop gives (its font, palette or style).
class ConverterFixture : public QObject {
protected:
    void Open();
    void Close();

    ConverterWindow &Window();
    Form1 &Form();
    QLineEdit *Field(const QString &name);
    QLabel *Label(const QString &name);
    QImage Grab();
    // Moves the clock on, firing the form's timers that fall due on the way.
    void Wait(double seconds);
    // The form and the widget must always agree on a field's text.
    void VerifyInStep();
    QStringList Texts();
    // Empties a field, types the keys into it and presses Enter.
    void Convert(const QString &name, const QString &keys);
    // Keys reach a field only while it has the focus, and so do its undo and redo keys.
    static void FocusOn(QLineEdit *edit);
    // Whether the undo or redo action bound to a field is on, as its menu shows it. The
    // actions are made at the history's first use; before that it has nothing to undo
    // or redo.
    static bool Enabled(QLineEdit *edit, const QString &name);
    // Runs a field's context menu (FieldMenu) and picks one of its entries.
    static void PickFromMenu(QLineEdit *edit, const QString &entry);

private:
    struct Session {
        ManualTimers timers;
        Converter converter{timers};
    };
    std::unique_ptr<Session> m_session;
};
