#pragma once

#include "form/attention.h"

class QWidget;

// The attention message as a modal box that belongs to the window: titled
// "ATTENTION PLEASE !!!", no icon, one OK button. The focus goes back to the field
// that had it once the box is dismissed.
class AttentionBox final : public Attention {
public:
    explicit AttentionBox(QWidget &owner) : m_owner(owner) {}

    void ShowAttention(const Text &prompt) override;

private:
    QWidget &m_owner;
};
