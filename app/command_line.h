#pragma once

#include "desktop/display.h"

#include <optional>

// What the command line asks of the window, once nothing is left to answer without
// one: the window system and the display named for Qt.
struct WindowSettings {
    DisplayArguments display;
};

// What the command line comes to: an answer without a window, with its exit status,
// or the window, with its settings.
struct CommandLine {
    std::optional<int> answered;
    WindowSettings window; // when not answered
};

// Reads the command line once, with Qt's parser, before any application object exists,
// so that nothing here needs a display. --help, --version and a conversion in the
// terminal (--decimal, --hexadecimal, --binary) are answered here, and so is a command
// line that is not understood (one line on standard error, status 2). Otherwise, with
// no options or Qt's own ones only, the window is to be opened.
CommandLine ReadCommandLine(int argc, char **argv);
