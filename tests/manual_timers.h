#pragma once

#include "form/form.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <optional>

// The form's timers and clock for tests: time stands still until a test moves it on,
// and each timer fires when the clock passes its due time, as the window's loop does.
// The clock counts whole nanoseconds, so that it is as exact after a year as at the
// start; a test may start it at any uptime.
class ManualTimers final : public TimerHost {
public:
    void Arm(TimerId timer, std::optional<std::chrono::milliseconds> after) override
    {
        m_due.at(Slot(timer)) = after ? std::optional(m_now + *after) : std::nullopt;
    }
    double Seconds() override { return std::chrono::duration<double>(m_now).count(); }

    void Advance(Form1 &form, double seconds)
    {
        const auto until = m_now + std::chrono::nanoseconds(std::llround(seconds * 1e9));
        for (;;) {
            std::optional<TimerId> next;
            for (const TimerId timer : {TimerId::Timer1, TimerId::Timer2}) {
                const auto &due = m_due.at(Slot(timer));
                if (due && *due <= until && (!next || *due < *m_due.at(Slot(*next))))
                    next = timer;
            }
            if (!next)
                break;
            m_now = std::max(m_now, *m_due.at(Slot(*next)));
            m_due.at(Slot(*next)).reset();
            form.TimerFired(*next);
        }
        m_now = std::max(m_now, until);
    }

    void SetUptime(std::chrono::nanoseconds uptime) { m_now = uptime; }

private:
    static std::size_t Slot(TimerId timer) { return static_cast<std::size_t>(timer); }
    std::chrono::nanoseconds m_now{0};
    std::array<std::optional<std::chrono::nanoseconds>, 2> m_due{};
};
