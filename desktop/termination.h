#pragma once

class QObject;

// Ends the program with exit status 0 on SIGTERM, SIGINT or SIGHUP, unless it was
// started with the signal ignored. Called first in main: until the event loop can
// hear the signals, one ends the process at once.
void EndOnTerminationSignals();

// For a conversion in the terminal, which ends as any command does: a termination
// signal ends it as the signal does by default, never with status 0 as though it had
// finished. A signal ignored from the start stays ignored.
void LeaveTerminationSignalsToDefault();

// From here on a termination signal ends the program cleanly: every event loop
// returns, a message box's included, and the window is destroyed as on a normal
// close.
void QuitOnTerminationSignals(QObject &owner);
