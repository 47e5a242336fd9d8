#pragma once

#include <QFont>
#include <QIcon>

class QWidget;

// The heavy condensed face of the captions: Impact where the system has it, else the
// Anton face built into the program (registered once, on first use).
QFont ImpactFont(double pointSize);
// The window's own font, for the fields, the title and the banner: narrow enough
// that the longest numbers fit whole in their fields and both banner texts in the
// banner's box. Roboto Condensed, built into the program.
QFont DefaultFont();
QIcon ConverterIcon();

// Keeps a top-level window out of the taskbar on X11; elsewhere the dialog frame
// does. Must run before the window is first shown.
void KeepOutOfTaskbar(QWidget &window);
