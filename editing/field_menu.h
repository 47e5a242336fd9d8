#pragma once

#include <QObject>
#include <QPoint>

class FieldHistory;
class QLineEdit;

// One field's context menu: the widget's standard menu, with the undo and redo of the
// field's history in place of the widget's own, which would know nothing of what the
// form did to the edits. The field asks for it through Qt's custom-menu policy.
class FieldMenu final : public QObject {
public:
    FieldMenu(QLineEdit &edit, FieldHistory &history);

private:
    void Show(QPoint at);

    QLineEdit &m_edit;
    FieldHistory &m_history;
};
