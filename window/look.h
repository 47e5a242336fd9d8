#pragma once

#include <QFont>
#include <QIcon>

class QWidget;

// The heavy condensed face of the captions: Impact where the system has it, else the
// Anton face shipped with the program (loaded once, on first use).
QFont ImpactFont(double pointSize);
// The window's own font, used by the title and the banner: small enough that both
// banner texts fit whole in the banner's box.
QFont DefaultFont();
QIcon ConverterIcon();

// Sends the requests queued for the display server now, such as a window's mapping,
// rather than when the event loop next waits.
void SendPendingRequests();

// Keeps a top-level window out of the taskbar on X11; elsewhere the dialog frame
// does. Must run before the window is first shown.
void KeepOutOfTaskbar(QWidget &window);
