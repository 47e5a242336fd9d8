/*
 * Joins one window and one form, then runs Qt's event loop, whose result is the exit status.
 */
#include "form/form.h"
#include "window/converter_window.h"
#include "window/display.h"
#include "window/look.h"
#include "window/termination.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // First, so that a signal during start-up already finds its handler.
    EndOnTerminationSignals();
    // The desktop entry's id, by which a Wayland compositor finds the icon.
    QGuiApplication::setDesktopFileName("com.example.OxbrinConverter");
    ExitCleanlyWithoutDisplay();
    QApplication app(argc, argv);
    DisplayOpened();
    ConverterWindow window;
    // The window is the form's view, prompt and timer host at once, so it is declared first and
    // outlives it.
    Form1 form(window, window, window);
    window.Bind(form);
    window.Form_Load();
    KeepOutOfTaskbar(window);
    QuitOnTerminationSignals(window);
    window.show();
    form.Start();
    return QApplication::exec();
}
