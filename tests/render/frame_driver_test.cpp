// The frame driver the window, the page and the headless runner share: the
// ticks a display frame owes at each display rate, what arrived going to the
// first of them, the game held in portrait, a frame drawn only when a tick
// changed it, and each scene's pages made resident with it.
#include "app/frame/frame_driver.h"
#include "game/register.h"
#include "platform/core/library.h"
#include "platform/render/gl/offscreen.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Game {
    Game() {
        game::RegisterGame();
        engine.library().LoadIndex();
    }
    sp::Engine engine{{SORTPLAY_SOURCE_ROOT, 1}};
};

/// Hooks that see every tick's input, may stop after a tick, hold frames back and refuse scene 2.
struct Watch : shell::FrameHooks {
    std::vector<sp::InputFrame> ticks;
    std::vector<int64_t> numbers; ///< the driver's count of each tick
    bool stop = false, holdBack = false;
    std::vector<int> kept;
    void AddInput(sp::InputFrame& in, int64_t tick) override {
        numbers.push_back(tick);
        ticks.push_back(in);
    }
    bool AfterTick() override { return !stop; }
    bool HoldBack(const sp::DrawList&) override { return holdBack; }
    bool BeforeScene(int index, std::string* why) override {
        if (index != 2) return true;
        *why = "scene 2 is still on its way";
        return false;
    }
    void AfterScene(int index) override { kept.push_back(index); }
};

TEST(FrameDriver, RunsTheTicksEachDisplayFrameOwesAndGivesWhatArrivedToTheFirst) {
    struct Rate {
        double hertz;
        std::vector<int> ticks; ///< ticks run by the first display frames
    };
    const Rate rates[] = {
        {60, {1, 1, 1, 1, 1, 1}},
        {30, {1, 2, 2, 2, 2, 2}},
        {120, {1, 0, 1, 0, 1, 0}},
        {20, {1, 3, 3, 3, 3, 3}},
    };
    for (const Rate& r : rates) {
        SCOPED_TRACE(std::to_string(r.hertz) + " Hz");
        Game g;
        ASSERT_TRUE(g.engine.LoadSceneNow(1));
        shell::FrameDriver driver(g.engine);
        Watch watch;
        driver.SetHooks(&watch);
        const std::vector<sp::InputFrame>& seen = watch.ticks;
        for (size_t frame = 0; frame < r.ticks.size(); ++frame) {
            driver.pending().keys = {"x"};
            driver.pending().fingers = {{sp::FingerEvent::Move, 3, {100, 100}}};
            driver.pending().logicalPixelsPerMillimetre = 9;
            const size_t before = seen.size();
            EXPECT_EQ(driver.RunDue(10 + double(frame) / r.hertz), r.ticks[frame]) << "frame " << frame;
            for (size_t i = before; i < seen.size(); ++i) {
                // What arrived goes to the frame's first tick alone; the density to every one.
                EXPECT_EQ(seen[i].keys.size(), i == before ? 1u : 0u);
                EXPECT_EQ(seen[i].fingers.size(), i == before ? 1u : 0u);
                EXPECT_EQ(seen[i].logicalPixelsPerMillimetre, 9);
            }
        }
        EXPECT_EQ(driver.ticksRun(), int64_t(seen.size()));
        for (size_t i = 0; i < watch.numbers.size(); ++i)
            EXPECT_EQ(watch.numbers[i], int64_t(i));
        EXPECT_EQ(g.engine.frame(), driver.ticksRun());
        EXPECT_TRUE(driver.running());
    }
}

TEST(FrameDriver, HoldsTheGameInPortraitAndTheTurnBackCancelsEveryTouch) {
    Game g;
    ASSERT_TRUE(g.engine.LoadSceneNow(1));
    shell::FrameDriver driver(g.engine);
    Watch watch;
    driver.SetHooks(&watch);
    std::vector<sp::InputFrame>& ticks = watch.ticks;
    double now = 0;
    auto frame = [&] { return driver.RunDue(now += 1.0 / 60); };
    driver.pending().fingers.push_back({sp::FingerEvent::Down, 4, {500, 500}});
    ASSERT_EQ(frame(), 1);
    ASSERT_EQ(g.engine.input().touchCount(), 1);
    const int64_t held = g.engine.frame();
    // As the page does: no game time passes while it is held.
    driver.SetPortrait(true);
    driver.clock().SetHidden(true);
    for (int i = 0; i < 30; ++i) {
        driver.pending().fingers.push_back({sp::FingerEvent::Up, 4, {600, 600}});
        driver.pending().keys.push_back("g");
        EXPECT_EQ(frame(), 0);
        EXPECT_TRUE(driver.held());
        // What comes in portrait is not the game's.
        EXPECT_TRUE(driver.pending().fingers.empty() && driver.pending().keys.empty());
        EXPECT_FALSE(driver.Step({}));
    }
    EXPECT_EQ(g.engine.frame(), held);
    driver.SetPortrait(false);
    driver.clock().SetHidden(false);
    ticks.clear();
    ASSERT_EQ(frame(), 1);
    EXPECT_FALSE(driver.held());
    ASSERT_EQ(ticks.size(), 1u);
    ASSERT_EQ(ticks[0].fingers.size(), 1u);
    EXPECT_EQ(ticks[0].fingers[0].kind, sp::FingerEvent::Cancel);
    EXPECT_EQ(ticks[0].fingers[0].id, 4);
    ASSERT_EQ(g.engine.input().touchCount(), 1);
    EXPECT_EQ(g.engine.input().touches()[0].phase, sp::TouchPhase::Canceled);
    // A tick that asks to stop ends the frame's ticks.
    watch.stop = true;
    EXPECT_EQ(driver.RunDue(now += 0.25), 1);
    EXPECT_FALSE(driver.running());
}

TEST(FrameDriver, DrawsOnlyWhatATickChangedAndMakesEachScenesPagesResident) {
    constexpr int kWidth = 320, kHeight = 180;
    sp::gl::OffscreenRenderer off;
    std::string err;
    if (!off.Open(kWidth, kHeight, SORTPLAY_ATLAS_DIR, &err)) GTEST_SKIP() << "no GL context: " << err;
    Game g;
    shell::FrameDriver driver(g.engine);
    using Drawn = shell::FrameDriver::Drawn;
    EXPECT_EQ(driver.Draw(kWidth, kHeight, 1), Drawn::None); // no renderer yet
    driver.UseRenderer(&off.renderer());
    Watch watch;
    driver.SetHooks(&watch);
    const std::vector<int>& kept = watch.kept;
    driver.KeepScenesResident();
    ASSERT_TRUE(g.engine.LoadSceneNow(1, &err)) << err;
    EXPECT_EQ(kept, std::vector<int>{1});
    EXPECT_FALSE(g.engine.LoadSceneNow(2, &err));
    EXPECT_EQ(err, "scene 2 is still on its way");
    EXPECT_EQ(g.engine.activeSceneIndex(), 1);
    EXPECT_EQ(kept, std::vector<int>{1});

    // Held back (pictures on their way), nothing counts as drawn.
    EXPECT_TRUE(driver.drawDue());
    watch.holdBack = true;
    EXPECT_EQ(driver.Draw(kWidth, kHeight, 1), Drawn::Held);
    EXPECT_FALSE(driver.firstDrawn());
    watch.holdBack = false;
    EXPECT_EQ(driver.Draw(kWidth, kHeight, 1), Drawn::Changed);
    EXPECT_TRUE(driver.firstDrawn());
    EXPECT_EQ(driver.framesChanged(), 1);
    // No tick, no frame due; drawn anyway, it is like the last.
    EXPECT_FALSE(driver.drawDue());
    EXPECT_EQ(driver.Draw(kWidth, kHeight, 1), Drawn::Unchanged);
    driver.RedrawWhole();
    EXPECT_TRUE(driver.drawDue());
    EXPECT_EQ(driver.Draw(kWidth, kHeight, 1), Drawn::Changed);
    EXPECT_FALSE(driver.drawDue());
    // The slots fill over the scene's first seconds: ticks that change the picture are drawn.
    double now = 0;
    long long changed = driver.framesChanged();
    for (int i = 0; i < 120; ++i) {
        ASSERT_EQ(driver.RunDue(now += 1.0 / 60), 1);
        EXPECT_TRUE(driver.drawDue());
        if (driver.Draw(kWidth, kHeight, 1) == Drawn::Changed) ++changed;
    }
    EXPECT_EQ(driver.framesChanged(), changed);
    EXPECT_GT(changed, 3);
}

/// A scene left alone under a driver that watches for quiet (the page's), as
/// a 60 Hz display runs it: the frames drawn that changed the picture in each
/// second, and the longest run of display frames with nothing due.
struct Drawn {
    std::vector<int> perSecond;
    int longestWait = 0;
};
/// With `ticksPerFrame` above 1 the display comes that many ticks apart (the
/// page woken from a nap runs the ticks owed at once).
Drawn DrawnPerSecond(int scene, int seconds, bool watch, int ticksPerFrame = 1) {
    constexpr int kWidth = 320, kHeight = 180;
    Drawn out;
    sp::gl::OffscreenRenderer off;
    std::string err;
    if (!off.Open(kWidth, kHeight, SORTPLAY_ATLAS_DIR, &err)) return out;
    Game g;
    shell::FrameDriver driver(g.engine);
    driver.UseRenderer(&off.renderer());
    driver.KeepScenesResident();
    driver.WatchQuiet(watch);
    EXPECT_TRUE(g.engine.LoadSceneNow(scene, &err)) << err;
    out.perSecond.assign(size_t(seconds), 0);
    double now = 0;
    int waited = 0;
    for (int frame = 0; frame < seconds * 60; ++frame) {
        if (frame > 60 && frame % ticksPerFrame != 0) continue; // the first second (the deal) frame by frame
        driver.RunDue(now = (frame + 1) / 60.0);
        if (!driver.drawDue()) {
            out.longestWait = std::max(out.longestWait, ++waited);
            continue;
        }
        waited = 0;
        if (driver.Draw(kWidth, kHeight, 1) == shell::FrameDriver::Drawn::Changed)
            ++out.perSecond[size_t(frame / 60)];
    }
    return out;
}

TEST(FrameDriver, WatchingShowsSlowIdlePosesSixTimesASecondAndTheDealAtOnce) {
    sp::gl::OffscreenRenderer probe;
    std::string err;
    if (!probe.Open(8, 8, SORTPLAY_ATLAS_DIR, &err)) GTEST_SKIP() << "no GL context: " << err;
    // The slot scene: the deal (its first 2.5 s) every frame, then the
    // breathing panda alone, a slow motion, on every second pose frame; the
    // hint hand (from 5.5 s) on every one.
    const Drawn slot = DrawnPerSecond(1, 8, true);
    ASSERT_EQ(slot.perSecond.size(), 8u);
    EXPECT_GT(slot.perSecond[1], 30) << "the deal";
    for (int s = 3; s < 5; ++s)
        EXPECT_LE(slot.perSecond[size_t(s)], 7) << "second " << s;
    EXPECT_GT(slot.perSecond[3], 0) << "the panda still breathes";
    EXPECT_GE(slot.perSecond[7], 11) << "the hint hand";
    // The same with the ticks run five at a time, as after a nap.
    const Drawn napping = DrawnPerSecond(1, 5, true, 5);
    EXPECT_LE(napping.perSecond[3], 7);
    EXPECT_LE(napping.perSecond[4], 7);
    // Not watching (the window, which does not nap), every pose frame is drawn.
    EXPECT_GE(DrawnPerSecond(1, 5, false).perSecond[4], 11);
    // The start scene: the panda breathing and the arrow bobbing are slow;
    // the panda's wave (at 0.5 s and after pauses of 6 and 9 s) is not.
    const Drawn start = DrawnPerSecond(0, 12, true);
    int all = 0;
    for (int s = 2; s < 12; ++s)
        all += start.perSecond[size_t(s)];
    EXPECT_LE(all, 10 * 9) << "seconds 2 to 12";
    EXPECT_GE(start.perSecond[1], 11) << "the wave";
    // A slow pose is never held past the slow clock's next frame.
    EXPECT_LT(std::max(slot.longestWait, start.longestWait), 2 * sp::Engine::kPoseTicks);
}

} // namespace
