#include "window/attention_box.h"

#include "desktop/frame_states.h"
#include "window/converter_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

void AttentionBox::ShowAttention(const Text &prompt)
{
    QMessageBox box(QMessageBox::NoIcon, "ATTENTION PLEASE !!!", ToQString(prompt), QMessageBox::Ok,
                    &m_owner);
    box.setObjectName("Attention");
    // The prompt's text takes no focus: Orca 50 and later leave a focusable label out
    // of what they read for a dialog, and would say the title and OK alone. The style
    // would make it selectable (so focusable by a click); it can no longer be selected.
    box.setTextInteractionFlags(Qt::NoTextInteraction);
    FitAttentionFrame(box);
    // The field may go away while the box is up (the program can be ended meanwhile).
    const QPointer<QWidget> focused = QApplication::focusWidget();
    box.exec();
    // Without a window manager nobody gives the focus back once the box is gone.
    m_owner.activateWindow();
    if (focused && m_owner.isAncestorOf(focused))
        focused->setFocus();
}
