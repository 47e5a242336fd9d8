#include "tests/manual_timers.h"
#include "tests/recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using std::chrono::milliseconds;
using enum TimerId;

const std::string kGreetingText = "Another Kormun Production Greetz To All Members !";
const std::string kContact = "  Email at : valtry@example.com";

struct BannerBench : Bench {
    // Moves the clock on, firing each timer when it falls due, as the window's loop does.
    void Wait(double seconds)
    {
        const double until = recorder.now + seconds + 1e-9;
        while (!recorder.due.empty()) {
            const auto next =
                std::min_element(recorder.due.begin(), recorder.due.end(),
                                 [](const auto &a, const auto &b) { return a.second < b.second; });
            if (next->second > until)
                break;
            const TimerId timer = next->first;
            recorder.now = std::max(recorder.now, next->second);
            recorder.due.erase(next);
            recorder.armed[timer].reset();
            form.TimerFired(timer);
        }
        recorder.now = until;
    }
    std::string Banner() const { return Utf8(form.Label4()); }
};

TEST(Banner, AlternatesEveryFourSecondsWithoutSpinning)
{
    BannerBench bench;
    bench.form.Start();
    EXPECT_EQ(bench.recorder.armed[Timer1], milliseconds{1});
    EXPECT_FALSE(bench.recorder.armed[Timer2]);

    bench.Wait(0.001);
    EXPECT_EQ(bench.Banner(), kGreetingText);
    // The hold is one wait for its end, not a loop over the clock.
    EXPECT_EQ(bench.recorder.armed[Timer1], milliseconds{4000});

    bench.Wait(4.0);
    EXPECT_FALSE(bench.recorder.armed[Timer1]);
    EXPECT_EQ(bench.recorder.armed[Timer2], milliseconds{1});
    // Timer1 is disabled: a tick of it that was already on its way changes nothing.
    bench.form.TimerFired(Timer1);
    EXPECT_EQ(bench.Banner(), kGreetingText);
    EXPECT_FALSE(bench.recorder.armed[Timer1]);

    bench.Wait(0.001);
    EXPECT_EQ(bench.Banner(), kContact);
    bench.Wait(4.0);
    bench.Wait(0.001);
    EXPECT_EQ(bench.Banner(), kGreetingText);
}

TEST(Banner, AnEarlyWakeWaitsOutTheRestOfTheHold)
{
    BannerBench bench;
    bench.form.Start();
    bench.Wait(0.001);
    bench.recorder.now += 2.5; // a timer that fires early, as coarse timers may
    bench.form.TimerFired(Timer1);
    EXPECT_EQ(bench.Banner(), kGreetingText);
    EXPECT_EQ(bench.recorder.armed[Timer1], milliseconds{1500});
    bench.Wait(1.5);
    EXPECT_EQ(bench.recorder.armed[Timer2], milliseconds{1});
}

TEST(Banner, FieldsAnswerDuringAHold)
{
    BannerBench bench;
    bench.form.Start();
    bench.Wait(0.001);
    bench.Type(FieldId::Text1, "255");
    bench.Enter(FieldId::Text1);
    EXPECT_EQ(bench.Utf8Of(FieldId::Text2), "FF");
    bench.Wait(4.0);
    EXPECT_TRUE(bench.recorder.armed[Timer2]);
}

// The holds last four seconds whatever the uptime when they begin: the clock's reading
// is kept whole. Each uptime ends in 1.9 s, which a 32-bit real of seconds would
// already round to a whole second after a day, and to a multiple of 4 s after 400.
TEST(Banner, HoldsFourSecondsAfterDaysOfUptime)
{
    using namespace std::chrono_literals;
    for (const auto days : {0, 1, 400}) {
        SCOPED_TRACE(days);
        Recorder recorder;
        ManualTimers timers;
        Form1 form{recorder, recorder, timers};
        timers.SetUptime(days * 24h + 1900ms);
        form.Start();
        // Steps of a tenth of a millisecond; the moments at which the banner changes.
        std::vector<double> changes;
        Text shown = form.Label4();
        while (changes.size() < 4) {
            timers.Advance(form, 0.0001);
            if (form.Label4() != shown) {
                shown = form.Label4();
                changes.push_back(timers.Seconds());
            }
        }
        // Each line is held four seconds, then the other timer's 1 ms interval passes.
        for (std::size_t turn = 1; turn < changes.size(); ++turn) {
            SCOPED_TRACE(turn);
            EXPECT_NEAR(changes.at(turn) - changes.at(turn - 1), 4.001, 0.00015);
        }
    }
}

TEST(Banner, ADisabledTimerDoesNotRun)
{
    BannerBench bench;
    bench.form.TimerFired(Timer2);
    EXPECT_EQ(bench.Banner(), "Email at : valtry@example.com");
}

} // namespace
