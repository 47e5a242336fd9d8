#pragma once

#include "form/timer_host.h"

#include <QElapsedTimer>
#include <QTimer>

#include <array>

class Form1;

// The form's timers and clock on Qt: a single-shot precise timer for each of the
// form's timers, delivering to Form1::TimerFired, and a monotonic clock.
class QtTimers final : public TimerHost {
public:
    // The form is only called once a timer fires, which needs the form started; so
    // it may be constructed after this object.
    explicit QtTimers(Form1 &form);

    void Arm(TimerId timer, std::optional<std::chrono::milliseconds> after) override;
    double Seconds() override;

private:
    std::array<QTimer, 2> m_timers;
    QElapsedTimer m_clock;
};
