/*
 * Runs the form's timers on Qt's event loop, each indexed by its TimerId, and tells the seconds
 * since construction.
 */
#include "app/qt_timers.h"

#include "form/form.h"

QtTimers::QtTimers(Form1 &form)
{
    for (const TimerId timer : {TimerId::Timer1, TimerId::Timer2}) {
        QTimer &qtimer = m_timers.at(static_cast<std::size_t>(timer));
        qtimer.setSingleShot(true);
        qtimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&qtimer, &QTimer::timeout, [&form, timer] { form.TimerFired(timer); });
    }
    m_clock.start();
}

void QtTimers::Arm(TimerId timer, std::optional<std::chrono::milliseconds> after)
{
    // Starting a QTimer that is already running restarts it, so the latest call alone decides when
    // it fires.
    QTimer &qtimer = m_timers.at(static_cast<std::size_t>(timer));
    if (after)
        qtimer.start(*after);
    else
        qtimer.stop();
}

double QtTimers::Seconds()
{
    return static_cast<double>(m_clock.nsecsElapsed()) / 1e9;
}
