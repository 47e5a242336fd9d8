// The banner's two timer handlers. They use no window toolkit: the window supplies
// the timers and the clock through TimerHost.
#include "form/form.h"

#include <chrono>
#include <cmath>

Text StartBanner()
{
    return JoinText(U"Email at : ", Text(kContactAddress));
}

Text ContactLine()
{
    return JoinText(U"  ", StartBanner());
}

void Form1::Timer1_Timer()
{
    BannerTurn(TimerId::Timer1, TimerId::Timer2, Text(kGreeting));
}

void Form1::Timer2_Timer()
{
    BannerTurn(TimerId::Timer2, TimerId::Timer1, ContactLine());
}

void Form1::BannerTurn(TimerId own, TimerId next, const Text &line)
{
    if (!m_holding) {
        SetLabel4(line);
        DwellSeconds = 4;
        DwellStart = m_timers.Seconds();
    }
    if (HoldPending(own))
        return;
    SetEnabled(own, false);
    SetEnabled(next, true);
}

// A hold keeps its timer's handler unfinished until DwellSeconds have passed since
// DwellStart. Rather than reading the clock over and over, it asks to be woken when
// the time is up; events go on being handled by the window's own loop meanwhile.
// Less than a microsecond left is the rounding of two clock readings, not time to wait
// for: the hold is over then, rather than a millisecond later.
bool Form1::HoldPending(TimerId timer)
{
    constexpr double kSlack = 1e-6;
    const double remaining = DwellStart + DwellSeconds - m_timers.Seconds();
    if (remaining < kSlack) {
        m_holding.reset();
        return false;
    }
    m_holding = timer;
    const auto wait =
        std::chrono::milliseconds(static_cast<long long>(std::ceil((remaining - kSlack) * 1000)));
    m_timers.Arm(timer, wait);
    return true;
}
