// The banner's two timer handlers. They use no window toolkit: the window supplies
// the timers and the clock through TimerHost.
#include "form/form.h"

#include <chrono>
#include <cmath>

void Form1::Timer1_Timer()
{
    if (!m_holding) {
        SetLabel4(Text(kGreeting));
        DwellSeconds = 4;
        DwellStart = static_cast<float>(m_timers.Seconds());
    }
    if (HoldPending(TimerId::Timer1))
        return;
    SetEnabled(TimerId::Timer1, false);
    SetEnabled(TimerId::Timer2, true);
}

void Form1::Timer2_Timer()
{
    if (!m_holding) {
        SetLabel4(ContactLine());
        DwellSeconds = 4;
        DwellStart = static_cast<float>(m_timers.Seconds());
    }
    if (HoldPending(TimerId::Timer2))
        return;
    SetEnabled(TimerId::Timer2, false);
    SetEnabled(TimerId::Timer1, true);
}

// A hold keeps its timer's handler unfinished until DwellSeconds have passed since
// DwellStart. Rather than reading the clock over and over, it asks to be woken when
// the time is up; events go on being handled by the window's own loop meanwhile.
bool Form1::HoldPending(TimerId timer)
{
    const double remaining = double{DwellStart} + DwellSeconds - m_timers.Seconds();
    if (remaining <= 0) {
        m_holding.reset();
        return false;
    }
    m_holding = timer;
    const auto wait =
        std::chrono::milliseconds(static_cast<long long>(std::ceil(remaining * 1000)));
    m_timers.Arm(timer, wait);
    return true;
}
