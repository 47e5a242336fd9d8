// desktop/: the window system and the desktop: display, frame, placement, signals.
#pragma once

#include <string>

// The window system and the display that Qt is asked for, taken from where Qt takes
// them: its -platform and -display arguments first, then QT_QPA_PLATFORM and DISPLAY.
// An empty platform leaves the choice to Qt; an empty display is none.
struct DisplayRequest {
    std::string platform;
    std::string platformSource; // "-platform" or "QT_QPA_PLATFORM"
    std::string display;
    std::string displaySource; // "-display" or "DISPLAY"
};

// What the arguments given to ExitCleanlyWithoutDisplay ask for, or the environment
// alone when it has not run.
const DisplayRequest &RequestedDisplay();

// Qt ends a program that finds no usable display with several lines of advice about
// reinstalling it, then aborts and leaves a core file. Between these two calls, made
// around the construction of the application object with the same arguments, Qt's
// messages are held back; should the display fail, the program instead prints one
// line on standard error that says what is wrong and what to try, and exits with
// status 1. The same goes for a window system that starts with no screen. Once the
// display is open, the messages held back are passed on as Qt would have printed them.
void ExitCleanlyWithoutDisplay(int argc, char **argv);
void DisplayOpened();
