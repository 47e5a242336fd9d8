#pragma once

#include <QFont>
#include <QIcon>

// The heavy condensed face of the captions: Impact where the system has it, else the
// Anton face built into the program (registered once, on first use).
QFont ImpactFont(double pointSize);
// The window's own font, for the fields, the title and the banner: narrow enough
// that the longest numbers fit whole in their fields and both banner texts in the
// banner's box. Roboto Condensed, built into the program.
QFont DefaultFont();
QIcon ConverterIcon();

