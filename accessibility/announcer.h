#pragma once

#include <QtGlobal>

class QString;
class QWidget;

// Has a screen reader say a message, without moving the focus and without anything
// showing on the screen. From Qt 6.8 on this is Qt's announcement, sent from the
// object the message is about. Before that Qt has no announcement, its AT-SPI bridge
// drops alerts, and it sends name and description changes in a form that Orca does
// not speak (the new text is missing); what Orca does speak is an object with the
// notification role appearing. So the message is shown as a notification of no size
// inside the window, and Orca reads it out as "notification" and the message.
class Announcer {
public:
    explicit Announcer(QWidget &window);

    void Announce(QWidget &about, const QString &message);

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
private:
    QWidget &m_window;
    QWidget *m_notice = nullptr; // the window's child, made at the first announcement
#endif
};
