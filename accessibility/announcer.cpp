/*
 * Speaks a message through one reused child widget before Qt 6.8, and through an announcement
 * event from then on. In the older branch, Announce hides, renames and shows the widget, then
 * starts a timer whose timeout calls Withdraw. The factory gives that widget its notification
 * role.
 */
#include "accessibility/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <QWidget>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)

namespace {

class Notification final : public QWidget {
public:
    using QWidget::QWidget;
};

QAccessibleInterface *NoticeFactory(const QString & /*className*/, QObject *object)
{
    // Notification has no Q_OBJECT, so qobject_cast cannot pick it out; null leaves other objects
    // to Qt's other factories.
    auto *notice = dynamic_cast<Notification *>(object);
    if (!notice)
        return nullptr;
    // Owned by Qt's cache of interfaces. The name is the widget's accessible name.
    return new QAccessibleWidget(notice, QAccessible::Notification);
}

} // namespace

Announcer::Announcer(QWidget &window) : m_window(window)
{
    m_heard.setSingleShot(true);
    m_heard.setInterval(kHeardMs);
    QObject::connect(&m_heard, &QTimer::timeout, &m_heard, [this] { Withdraw(); });
}

void Announcer::Announce(QWidget & /*about*/, const QString &message)
{
    if (!m_notice) {
        // Once per process, however many announcers there are, and before the widget is first
        // shown.
        static const bool installed = [] {
            QAccessible::installFactory(&NoticeFactory);
            return true;
        }();
        static_cast<void>(installed);
        m_notice = new Notification(&m_window);
        m_notice->setObjectName("Announcement");
        m_notice->setFocusPolicy(Qt::NoFocus);
        m_notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_notice->setGeometry(0, 0, 0, 0);
        m_notice->hide();
    }
    // Orca speaks a notification as it appears, and reads its name then.
    m_notice->hide();
    m_notice->setAccessibleName(message);
    m_notice->show();
    // Restarts a running timer: a second message at 1500 ms stays until 3500 ms, not 2000.
    m_heard.start();
}

void Announcer::Withdraw()
{
    m_heard.stop();
    if (!m_notice)
        return;
    m_notice->hide();
    m_notice->setAccessibleName({});
}

#else

Announcer::Announcer(QWidget & /*window*/) {}

void Announcer::Withdraw() {}

void Announcer::Announce(QWidget &about, const QString &message)
{
    QAccessibleAnnouncementEvent event(&about, message);
    QAccessible::updateAccessibility(&event);
}

#endif
