#pragma once

#include <QFont>
#include <QIcon>
#include <QPalette>

class QObject;
class QStyle;

// The heavy condensed face of the captions: Impact where the system has it, else the
// Anton face built into the program (registered once, on first use).
QFont ImpactFont(double pointSize);
// The window's own font, for the fields, the title and the banner: narrow enough
// that the longest numbers fit whole in their fields and both banner texts in the
// banner's box. Roboto Condensed, built into the program.
QFont DefaultFont();

// A line edit lays its empty text out once in the application's font while it is being
// made, before it takes its own. While one of these lives the application's font is
// the given one, so that no font is loaded for that layout alone; the application's
// font is put back afterwards. Qt stops following the desktop's font once a program
// sets the application's font, so FollowDesktopFont does that instead.
class ApplicationFontScope {
public:
    explicit ApplicationFontScope(const QFont &font);
    ~ApplicationFontScope();
    ApplicationFontScope(const ApplicationFontScope &) = delete;
    ApplicationFontScope &operator=(const ApplicationFontScope &) = delete;
    ApplicationFontScope(ApplicationFontScope &&) = delete;
    ApplicationFontScope &operator=(ApplicationFontScope &&) = delete;

private:
    QFont m_own;
};
// On a change of the desktop's theme: the application's font, when it was the
// desktop's as put back and nobody has set another since, becomes the desktop's again.
void FollowDesktopFont();
QIcon ConverterIcon();

// The window's own widgets look the same on every desktop: drawn in Qt's Fusion style
// whatever the application's style is, with the colours that Fusion has where no
// desktop theme is in use, every role of every group set so that no theme changes one
// (a dark theme would light up the fields' frames and the line left in the default
// colour). The style, when the application's is not Fusion already (else null), is
// the owner's child.
QStyle *WindowStyle(QObject &owner);
QPalette WindowPalette();
