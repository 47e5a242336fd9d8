/*
 * Answers the command line first, and opens the window only when that yields no exit status.
 */
#include "app/command_line.h"
#include "app/converter.h"
#include "desktop/display.h"
#include "desktop/termination.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    EndOnTerminationSignals();
    const CommandLine read = ReadCommandLine(argc, argv);
    // Presence is tested, not the value, so status 0 ends here too.
    if (read.answered)
        return *read.answered;
    // The desktop entry's id, by which a Wayland compositor finds the icon.
    QGuiApplication::setDesktopFileName("com.example.OxbrinConverter");
    ExitCleanlyWithoutDisplay(argc, argv, read.window.display);
    QApplication app(argc, argv);
    DisplayOpened();
    // Declared after app, so its widgets go before the application object.
    Converter converter;
    QuitOnTerminationSignals(converter.Window());
    converter.Show();
    return QApplication::exec();
}
