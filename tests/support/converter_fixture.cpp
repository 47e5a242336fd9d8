/*
 * Opens the real converter on hand-moved timers and works its widgets through Qt events, as a user
 * would. Open() has to run before the other members that reach the window or the form, since they
 * go through the session it makes. Time moves only through Wait(), while waiting for focus or
 * exposure takes real time.
 */
#include "tests/support/converter_fixture.h"

#include "form/field.h"
#include "window/text_conversions.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

void WaitForFocus(const QWidget *widget)
{
    static_cast<void>(QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; }));
}

void ConverterFixture::Open()
{
    // The old session goes first; assignment alone would build the new converter while the old one
    // still existed.
    m_session.reset();
    m_session = std::make_unique<Session>();
    m_session->converter.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window()));
    Window().activateWindow();
}

void ConverterFixture::Close()
{
    m_session.reset();
}

ConverterWindow &ConverterFixture::Window()
{
    return m_session->converter.Window();
}

Form1 &ConverterFixture::Form()
{
    return m_session->converter.Form();
}

QLineEdit *ConverterFixture::Field(const QString &name)
{
    // Found by object name; a name that no such child carries gives null.
    return Window().findChild<QLineEdit *>(name);
}

QLabel *ConverterFixture::Label(const QString &name)
{
    return Window().findChild<QLabel *>(name);
}

QImage ConverterFixture::Grab()
{
    // One fixed pixel format lets tests read and compare pixels alike, whatever format the grab
    // has.
    return Window().grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void ConverterFixture::Wait(double seconds)
{
    m_session->timers.Advance(Form(), seconds);
}

void ConverterFixture::VerifyInStep()
{
    for (const FieldId field : {FieldId::Text1, FieldId::Text2, FieldId::Text3})
        QCOMPARE(Window().FieldWidget(field)->text(), ToQString(Form().FieldOf(field).text));
}

QStringList ConverterFixture::Texts()
{
    return {Field("Text1")->text(), Field("Text2")->text(), Field("Text3")->text()};
}

void ConverterFixture::Convert(const QString &name, const QString &keys)
{
    QLineEdit *edit = Field(name);
    edit->setFocus();
    edit->selectAll();
    // Emptied by a key press rather than by setting the text, so the field handles it as a user's
    // edit.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, keys);
    QTest::keyClick(edit, Qt::Key_Return);
}

void ConverterFixture::FocusOn(QLineEdit *edit)
{
    edit->activateWindow();
    edit->setFocus();
    WaitForFocus(edit);
    QCOMPARE(QApplication::focusWidget(), edit);
}

bool ConverterFixture::Enabled(QLineEdit *edit, const QString &name)
{
    for (QAction *action : edit->actions()) {
        if (action->objectName() == name)
            return action->isEnabled();
    }
    return false;
}

void ConverterFixture::PickFromMenu(QLineEdit *edit, const QString &entry)
{
    QTimer poll;
    poll.setInterval(5);
    // The poll is set up before the event is sent, because a menu that runs its own event loop
    // keeps sendEvent from returning until it closes.
    QObject::connect(&poll, &QTimer::timeout, [&poll, entry] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        poll.stop();
        QAction *action = nullptr;
        for (QAction *each : menu->actions()) {
            // The start of the text is enough, so an entry can be named without what follows it,
            // such as a shortcut. If several match, the last one is taken.
            if (each->objectName() == entry || each->text().startsWith(entry))
                action = each;
        }
        // Closed before the action is triggered, so whatever the action opens does not meet a
        // popup still up.
        menu->close();
        QVERIFY(action && action->isEnabled());
        action->trigger();
    });
    poll.start();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &event);
}
