/*
 * Looks for a visible modal message box every 5 ms, records what it shows and clicks OK, so a test
 * can go on past a box that runs its own event loop.
 */
#include "tests/support/box_answerer.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

BoxAnswerer::BoxAnswerer()
{
    m_poll.setInterval(5);
    QObject::connect(&m_poll, &QTimer::timeout, [this] {
        int open = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            open += qobject_cast<QMessageBox *>(widget) && widget->isVisible() ? 1 : 0;
        mostOpenAtOnce = std::max(mostOpenAtOnce, open);
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // A box kept up by holdOpen is met again at each tick; comparing it with m_held records it
        // once.
        if (box != m_held) { // a box not yet seen
            titles << box->windowTitle();
            prompts << box->text();
            buttons << static_cast<int>(box->buttons().size());
            icons << box->icon();
            // A box whose prompt no label shows adds nothing here.
            for (QLabel *label : box->findChildren<QLabel *>()) {
                const QAccessibleInterface *accessible =
                    QAccessible::queryAccessibleInterface(label);
                if (label->text() == box->text() && accessible)
                    promptFocusable << accessible->state().focusable;
            }
        }
        m_held = box;
        if (holdOpen && holdOpen())
            return;
        // Cleared before the click, since a later box may get the same address and would pass for
        // one already recorded.
        m_held = nullptr;
        box->button(QMessageBox::Ok)->click();
    });
    m_poll.start();
}
