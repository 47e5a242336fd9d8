#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// The prompts of the decimal and the binary field.
inline const QString kDigitsOnly = "Please enter only numbers from 0 to 9 !!";
inline const QString kBinaryOnly = "Please enter only 0 or 1 !!";

// Answers every attention box as a user would, and keeps what each one showed.
class BoxAnswerer {
public:
    BoxAnswerer();

    QStringList titles;
    QStringList prompts;
    QList<int> buttons;
    QList<QMessageBox::Icon> icons;
    // Whether the label that shows the prompt is focusable, as the accessibility bus
    // tells a screen reader (Orca 50 and later leave a focusable label unread).
    QList<bool> promptFocusable;
    std::function<bool()> holdOpen; // keeps the box up while it says so
    int mostOpenAtOnce = 0;

private:
    QTimer m_poll;
    QMessageBox *m_held = nullptr; // a box kept open, not to be counted again
};
