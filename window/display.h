#pragma once

// Qt ends a program that finds no usable display with several lines of advice about
// reinstalling it, then aborts and leaves a core file. Between these two calls, made
// around the construction of the application object, Qt's messages are held back;
// should the display fail, the program instead prints one line on standard error
// that says what is wrong and what to try, and exits with status 1. Once the display
// is open, the messages held back are passed on as Qt would have printed them.
void ExitCleanlyWithoutDisplay();
void DisplayOpened();
