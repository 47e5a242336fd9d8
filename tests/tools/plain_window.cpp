// A plain Qt window of the program's size, which the desktop sessions set beside the
// program to learn what the desktop does to any window (where it brings one back from
// minimized, whether it shows what the window draws then): fixed at 312 x 112, in Qt's
// own frame, a plain QLineEdit across it, with nothing of the program's.
// Usage: plain_window TITLE
#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        static_cast<void>(std::fputs("usage: plain_window TITLE\n", stderr));
        return 2;
    }
    QWidget window;
    window.setWindowTitle(arguments.at(1));
    window.setFixedSize(312, 112);
    auto *layout = new QVBoxLayout(&window); // owned by the window
    auto *edit = new QLineEdit(&window);     // owned by the window
    layout->addWidget(edit);
    edit->setFocus();
    window.show();
    return QApplication::exec();
}
