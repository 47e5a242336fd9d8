// A plain Qt window of the program's size, which the desktop sessions set beside the
// program to learn what the desktop does to any window (where it brings one back from
// minimized, whether it shows what the window draws then): fixed at 312 x 112, in Qt's
// own frame, a plain QLineEdit across it, with nothing of the program's.
// With --withdraw-maximized, on Wayland it answers a maximize request of its own frame
// with the two requests that withdraw it (xdg_toplevel's unset_maximized and
// unset_fullscreen), sent at once in the same message, and then sets its state back to
// none from the event loop: the converter's way of keeping its fixed size, written out
// here on its own, so that a session can ask what the compositor does to any window
// that asks that.
// Usage: plain_window [--withdraw-maximized] TITLE
#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <cstdint>
#include <cstdio>
#include <dlfcn.h>

namespace {

// libwayland-client's wl_proxy_marshal (variadic; exported since 1.0), from the copy
// that Qt's plugin loaded.
using Marshal = void (*)(void *, std::uint32_t, ...);

void WithdrawMaximized(QWindow &window)
{
    if (QGuiApplication::platformName() != "wayland")
        return;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    void *toplevel = native ? native->nativeResourceForWindow("xdg_toplevel", &window) : nullptr;
    void *library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    void *found = library ? dlsym(library, "wl_proxy_marshal") : nullptr;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym's answer
    auto marshal = reinterpret_cast<Marshal>(found);
    if (!toplevel || !marshal)
        return;
    // xdg_toplevel's requests 10 and 12 (xdg-shell, stable since version 1), no arguments.
    constexpr std::uint32_t kUnsetMaximized = 10;
    constexpr std::uint32_t kUnsetFullScreen = 12;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): C's variadic request
    marshal(toplevel, kUnsetMaximized);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): C's variadic request
    marshal(toplevel, kUnsetFullScreen);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    const bool withdraw = arguments.size() == 3 && arguments.at(1) == "--withdraw-maximized";
    if (withdraw)
        arguments.removeAt(1);
    if (arguments.size() != 2) {
        static_cast<void>(std::fputs("usage: plain_window [--withdraw-maximized] TITLE\n", stderr));
        return 2;
    }
    QWidget window;
    window.setWindowTitle(arguments.at(1));
    window.setFixedSize(312, 112);
    auto *layout = new QVBoxLayout(&window); // owned by the window
    auto *edit = new QLineEdit(&window);     // owned by the window
    layout->addWidget(edit);
    edit->setFocus();
    if (withdraw) {
        window.winId();
        QWindow *handle = window.windowHandle();
        auto *reset = new QTimer(handle); // owned by the window's handle
        reset->setSingleShot(true);
        reset->setInterval(0);
        QObject::connect(reset, &QTimer::timeout, handle,
                         [handle] { handle->setWindowStates(Qt::WindowNoState); });
        QObject::connect(handle, &QWindow::windowStateChanged, handle,
                         [handle, reset](Qt::WindowState state) {
                             if (state != Qt::WindowMaximized)
                                 return;
                             WithdrawMaximized(*handle);
                             reset->start();
                         });
    }
    window.show();
    return QApplication::exec();
}
