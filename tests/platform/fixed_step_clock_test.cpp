// The shells' fixed-step clock: how many 60 Hz ticks each display frame runs
// on steady displays of several rates, through a stall, a burst of frames and
// a hidden window.
#include "platform/core/fixed_step_clock.h"

#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

namespace {

// About 16.667 ms. Gaps written as multiples of it make the expected tick counts easy to work out.
constexpr double kTick = 1000.0 / 60; // ms

/// One step of a case: a frame `gapMs` after the last one, or the window hidden or shown.
struct Step {
    enum Kind { Frame, Hide, Show, Pause, Resume } kind = Frame;
    double gapMs = 0;
};
Step F(double gapMs) {
    return {Step::Frame, gapMs};
}
std::vector<Step> Repeat(int n, double gapMs) {
    return std::vector<Step>(size_t(n), F(gapMs));
}
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(FixedStepClock, TicksPerFrameOnSteadyDisplaysStallsBurstsAndHiddenWindows) {
    struct Case {
        const char* name;
        std::vector<Step> steps; // after a first frame, which runs one tick
        // Hide, Show, Pause and Resume add no entry here: the hidden-window case has seven steps
        // but five counts.
        std::vector<int> ticks;  // ticks of each frame step
        int speed = 1;
    };
    // At 144 Hz a frame is 0.417 of a tick, so the sums 0.42, 0.83, 1.25, 1.67, 2.08 and 2.5 give
    // 0, 0, 1, 0, 1, 0. With jitter, the first 16.2 ms are only 0.97 of a tick and must still run
    // one, or a steady display would stutter between 0 and 2. A stall is capped at 15 ticks, a
    // quarter second.
    const Case cases[] = {
        {"60 Hz with a millisecond of jitter",
         {F(16.2), F(17.1), F(16.9), F(16.4), F(17.5), F(15.8)},
         {1, 1, 1, 1, 1, 1}},
        {"120 Hz", Repeat(6, kTick / 2), {0, 1, 0, 1, 0, 1}},
        {"144 Hz", Repeat(6, 1000.0 / 144), {0, 0, 1, 0, 1, 0}},
        {"30 Hz", Repeat(3, 2 * kTick), {2, 2, 2}},
        {"a stall of 100 ms is caught up", {F(kTick), F(100), F(kTick)}, {1, 6, 1}},
        {"a stall of 3 s catches up a quarter second and loses the rest",
         {F(kTick), F(3000), F(kTick)},
         {1, 15, 1}},
        {"a burst of frames after a stall runs no more ticks than real time",
         std::vector<Step>{F(50)} + Repeat(5, 1) + std::vector<Step>{F(kTick), F(kTick)},
         {3, 0, 0, 0, 0, 0, 1, 1}},
        {"a hidden window counts no time",
         {F(kTick), {Step::Hide}, F(kTick), F(kTick), {Step::Show}, F(10000), F(kTick)},
         {1, 0, 0, 1, 1}},
        {"a paused game runs no tick and owes nothing after",
         {F(kTick / 2), {Step::Pause}, F(500), {Step::Resume}, F(kTick / 2)},
         {0, 0, 0}},
        {"four times as fast", {F(kTick), F(kTick / 2), F(kTick / 2)}, {4, 0, 4}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sp::FixedStepClock clock;
        // Set before the first frame, since at speed 4 that frame must already run four ticks.
        clock.SetSpeed(c.speed);
        double nowMs = 12345.678; // any steady clock
        ASSERT_EQ(clock.Frame(nowMs / 1000), c.speed) << "the first frame shows the first tick";
        std::vector<int> got;
        double frameMs = 0;
        for (const Step& s : c.steps) {
            switch (s.kind) {
            case Step::Frame:
                nowMs += s.gapMs;
                frameMs += s.gapMs;
                got.push_back(clock.Frame(nowMs / 1000));
                break;
            case Step::Hide:
            case Step::Show:
                // The first frame after Show runs one tick, however long the gap: 10 s hidden are
                // not caught up.
                clock.SetHidden(s.kind == Step::Hide);
                break;
            case Step::Pause:
            case Step::Resume:
                // A pause also drops the part of a tick gathered before it. Half a tick before and
                // half a tick after would make one, but the case expects 0.
                clock.SetPaused(s.kind == Step::Pause);
                break;
            }
        }
        EXPECT_EQ(got, c.ticks);
        const int total = std::accumulate(got.begin(), got.end(), 0);
        // The half allows for rounding: 99.9 ms of jittered frames are 5.99 ticks, and 6 may run.
        // The first frame is in neither sum.
        EXPECT_LE(total, int(frameMs / kTick + 0.5) * c.speed) << "never ahead of real time";
    }
}

TEST(FixedStepClock, SaysHowLongUntilTheNextTickIsOwed) {
    sp::FixedStepClock clock;
    clock.Frame(1.0);
    EXPECT_NEAR(clock.SecondsUntilNextTick(), 1.0 / 60, 1e-9);
    // A quarter of a tick runs nothing but counts towards the next one, which leaves 12.5 of the
    // 16.67 ms.
    clock.Frame(1.0 + 0.25 / 60);
    EXPECT_NEAR(clock.SecondsUntilNextTick(), 0.75 / 60, 1e-9);
}
