// The frame driver the window, the page and the headless runner share: the
// ticks a display frame owes at each display rate, what arrived going to the
// first of them, the game held in portrait, a frame drawn only when a tick
// changed it, and each scene's pages made resident with it.
#include "app/frame/frame_driver.h"
#include "game/register.h"
#include "platform/core/library.h"
#include "platform/render/gl/offscreen.h"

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

} // namespace
