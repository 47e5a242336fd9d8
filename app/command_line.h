#pragma once

#include <optional>

// Reads the command line with Qt's parser before any application object exists, so
// that nothing here needs a display. --help, --version and a conversion in the
// terminal (--decimal, --hexadecimal, --binary) are answered here, and so is a
// command line that is not understood (one line on standard error, status 2): each
// gives the exit status. Otherwise, with no options or Qt's own ones only, there is
// nothing to answer here and the window is to be opened.
std::optional<int> AnswerWithoutWindow(int argc, char **argv);
