#pragma once

class QObject;

// Ends the program cleanly, with exit status 0, on SIGTERM, SIGINT or SIGHUP: every
// event loop returns, a message box's included, and the window is destroyed as on
// a normal close.
void QuitOnTerminationSignals(QObject &owner);
