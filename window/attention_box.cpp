#include "window/attention_box.h"

#include "desktop/frame_states.h"
#include "window/text_conversions.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>

namespace {

// What a desktop's frame needs beside the title: Qt's own frame on Wayland centres
// the title on the whole width and has its three buttons in the last 80 px or so, so
// the title needs as much room again on its left; openbox's usual layout has an icon
// on the left and three buttons on the right.
constexpr int kFrameButtonsRoom = 180;
// The pixel size of the title in Qt's Wayland frame; X11 window managers draw it at
// about the desktop's font size, which is smaller by default.
constexpr int kFrameTitlePixels = 14;

// The box wide enough for the desktop's frame to show the title whole beside its
// buttons. The box sizes itself to its text as it is shown, and at least to its
// layout's minimum width; its own guess of the title's width counts too little for the
// frame's buttons. The room is asked for by the button row, which spans the box: a
// minimum width on the label would replace the width of its text in the box's measure,
// and a longer text would then be cut instead of widening or wrapping.
void FitTitle(QMessageBox &box)
{
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    titleFont.setPixelSize(std::max(QFontInfo(titleFont).pixelSize(), kFrameTitlePixels));
    const int title = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle());
    auto *buttons = box.findChild<QDialogButtonBox *>("qt_msgbox_buttonbox");
    if (buttons && box.layout()) {
        const QMargins margins = box.layout()->contentsMargins();
        buttons->setMinimumWidth(title + kFrameButtonsRoom - margins.left() - margins.right());
    }
}

} // namespace

void AttentionBox::ShowAttention(const Text &prompt)
{
    QMessageBox box(QMessageBox::NoIcon, "ATTENTION PLEASE !!!", ToQString(prompt), QMessageBox::Ok,
                    &m_owner);
    box.setObjectName("Attention");
    // The prompt's text takes no focus: Orca 50 and later leave a focusable label out
    // of what they read for a dialog, and would say the title and OK alone. The style
    // would make it selectable (so focusable by a click); it can no longer be selected.
    box.setTextInteractionFlags(Qt::NoTextInteraction);
    FitTitle(box);
    HoldAttentionFrame(box);
    // The field may go away while the box is up (the program can be ended meanwhile).
    const QPointer<QWidget> focused = QApplication::focusWidget();
    box.exec();
    // Without a window manager nobody gives the focus back once the box is gone.
    m_owner.activateWindow();
    if (focused && m_owner.isAncestorOf(focused))
        focused->setFocus();
}
