#pragma once

#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <QTimer>
#endif

class QString;
class QWidget;

// Has a screen reader say a message, without moving the focus and without anything
// showing on the screen. From Qt 6.8 on this is Qt's announcement, sent from the
// object the message is about. Before that Qt has no announcement, its AT-SPI bridge
// drops alerts, and it sends name and description changes in a form that Orca does
// not speak (the new text is missing); what Orca does speak is an object with the
// notification role appearing. So the message is shown as a notification of no size
// inside the window, and Orca reads it out as "notification" and the message. Once
// Orca has had the time to read it (kHeardMs), or as soon as what it says may no
// longer hold (Withdraw), the notification is hidden and its name emptied, so that a
// user who reviews the window's objects never meets an old message among them.
class Announcer {
public:
    explicit Announcer(QWidget &window);

    void Announce(QWidget &about, const QString &message);
    // What was announced may no longer hold (a field it names has changed): nothing of
    // it is left in the window. Qt's announcements from 6.8 on leave nothing behind.
    void Withdraw();

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // How long the notification stays after it appeared: Orca asks for its name when it
    // takes the news from its queue, which is well within this.
    static constexpr int kHeardMs = 2000;

private:
    QWidget &m_window;
    QWidget *m_notice = nullptr; // the window's child, made at the first announcement
    QTimer m_heard;              // withdraws the notification once it has been read
#endif
};
