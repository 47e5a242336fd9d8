#pragma once

#include "form/form.h"

#include <array>
#include <cstddef>
#include <optional>

// The form's timers and clock for tests: time stands still until a test moves it on,
// and each timer fires when the clock passes its due time, as the window's loop does.
class ManualTimers final : public TimerHost {
public:
    void Arm(TimerId timer, std::optional<std::chrono::milliseconds> after) override
    {
        m_due.at(Slot(timer)) =
            after ? std::optional(now + static_cast<double>(after->count()) / 1000) : std::nullopt;
    }
    double Seconds() override { return now; }

    void Advance(Form1 &form, double seconds)
    {
        const double until = now + seconds + 1e-9;
        for (;;) {
            std::optional<TimerId> next;
            for (const TimerId timer : {TimerId::Timer1, TimerId::Timer2}) {
                const auto &due = m_due.at(Slot(timer));
                if (due && *due <= until && (!next || *due < *m_due.at(Slot(*next))))
                    next = timer;
            }
            if (!next)
                break;
            now = std::max(now, *m_due.at(Slot(*next)));
            m_due.at(Slot(*next)).reset();
            form.TimerFired(*next);
        }
        now = std::max(now, until);
    }

    double now = 0;

private:
    static std::size_t Slot(TimerId timer) { return static_cast<std::size_t>(timer); }
    std::array<std::optional<double>, 2> m_due{};
};
