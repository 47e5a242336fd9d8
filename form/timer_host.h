#pragma once

#include <chrono>
#include <optional>

enum class TimerId { Timer1, Timer2 };

// The timers and the clock. Arm asks for one call of Form1::TimerFired after the
// given time, replacing any earlier request for that timer; nullopt cancels it.
class TimerHost {
public:
    virtual void Arm(TimerId timer, std::optional<std::chrono::milliseconds> after) = 0;
    // Seconds since some fixed moment, at sub-second resolution, never going back.
    virtual double Seconds() = 0;

protected:
    ~TimerHost() = default;
};
