// desktop/: the window system and the desktop: display, frame, placement, signals.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Where the arguments handed to Qt have the values of its -platform and -display
// options, the last of each, as the program's command line read them (app/); none
// when the option is not given.
struct DisplayArguments {
    std::optional<std::size_t> platform;
    std::optional<std::size_t> display;
};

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
// `given` says where in the arguments the window system and the display are named;
// where Wayland cannot start, the platform's value there may be changed before Qt
// reads it.
void ExitCleanlyWithoutDisplay(int argc, char **argv, const DisplayArguments &given);
void DisplayOpened();
