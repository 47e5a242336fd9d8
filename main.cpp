#include "window/converter.h"
#include "window/termination.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt aborts when it cannot reach a display; say so plainly instead.
bool HasDisplay()
{
    const auto set = [](const char *name) {
        const char *value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char *argv[])
{
    if (!HasDisplay()) {
        static_cast<void>(
            std::fputs("converter: no display to open the window on (DISPLAY is not set); "
                       "on a machine without one, run it under xvfb-run\n",
                       stderr));
        return 1;
    }
    QApplication app(argc, argv);
    Converter converter;
    QuitOnTerminationSignals(converter.Window());
    converter.Show();
    return QApplication::exec();
}
