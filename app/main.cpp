/*
 * Answers the command line without a window where it can; otherwise creates the application, then
 * the converter, and runs the event loop.
 */
#include "app/command_line.h"
#include "app/converter.h"
#include "desktop/display.h"
#include "desktop/termination.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    EndOnTerminationSignals();
    if (const std::optional<int> status = AnswerWithoutWindow(argc, argv))
        return *status;
    // The desktop entry's id, by which a Wayland compositor finds the icon.
    QGuiApplication::setDesktopFileName("com.example.OxbrinConverter");
    ExitCleanlyWithoutDisplay(argc, argv);
    QApplication app(argc, argv);
    DisplayOpened();
    // Declared after the application so that it is destroyed before it: widgets must not outlive
    // QApplication.
    Converter converter;
    QuitOnTerminationSignals(converter.Window());
    converter.Show();
    return QApplication::exec();
}
