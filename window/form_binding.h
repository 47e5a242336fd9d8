#pragma once

#include "form/field.h"

#include <QObject>

#include <array>
#include <vector>

class ConverterWindow;
class Form1;
class QLineEdit;

// Carries what the user does in the window to the form: every change of a field's
// text that the program did not make (typing, pasting in any way, dropping, input
// methods, text set through the accessibility interface, undo and redo), the keys
// pressed in a field and the focus. The program's own writes reach the widgets with
// their signals blocked, so a change that arrives here is never the form's echo.
//
// Undo and redo are kept here, one history a field: the widget's own history is
// wiped by every program write, and the form rewrites a field whenever it refuses a
// character or cuts an edit to the limit. A step is one edit as the form accepted it.
class FormBinding final : public QObject {
public:
    FormBinding(ConverterWindow &window, Form1 &form);

    bool CanUndo(FieldId field) const;
    bool CanRedo(FieldId field) const;
    void Undo(FieldId field);
    void Redo(FieldId field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A caret and the other end of the selection, in the widget's own units.
    struct Selection {
        int cursor = 0;
        int anchor = 0;
    };
    struct Step {
        Text text;
        Selection selection;
    };
    struct History {
        std::vector<Step> undo;
        std::vector<Step> redo;
        Text after; // the text the last step left; a program write since makes it stale
    };

    static std::size_t Index(FieldId field) { return static_cast<std::size_t>(field); }
    QLineEdit *Widget(FieldId field) const;
    History &FreshHistory(FieldId field);
    void Changed(FieldId field, const QString &shown);
    // Puts a text to the form as the user's edit and the widget in step with the
    // outcome; gives whether the field's text changed.
    bool ApplyEdit(FieldId field, const Text &proposed, Selection selection);
    void Travel(FieldId field, std::vector<Step> &from, std::vector<Step> &to);
    void ShowMenu(FieldId field, QPoint at);
    void RememberSelection(FieldId field);
    static Selection SelectionOf(const QLineEdit &edit);
    static void Select(QLineEdit &edit, Selection selection);

    ConverterWindow &m_window;
    Form1 &m_form;
    std::array<Selection, 3> m_selections{};
    std::array<History, 3> m_histories{};
};
