// The progress bar: its step for the pool size, the catch-up at 0.2 per
// second, the drain once it passes 0.98, and a step at a full bar.
#include "game/shared/xp_bar.h"
#include "harness.h"

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

constexpr int kBar10Scene = 2, kSizesBar4Scene = 3; // fixture "feedback"

// Loads a fixture scene and keeps direct pointers into its bar. `fill` is the image's own fill
// amount, so a test can read what is shown and also force it. Both pointers are valid only while
// that scene stays loaded.
struct BarScene {
    explicit BarScene(int scene) : h(FixtureRoot("feedback")) {
        h.Load(scene);
        bar = game::XpBar::MyInstance();
        fill = &bar->barImage->fillAmount;
    }
    Harness h;
    game::XpBar* bar = nullptr;
    float* fill = nullptr;
};

} // namespace

TEST(XpBar, OneStepIsOneOverThePoolOrOneThirdOfThatForTheSizeGames) {
    struct Case {
        int scene;
        // A pool of 10 gives 1/10. The size game has 4 pictures with three drops each, so 1/(4 x
        // 3) = 1/12.
        float step;
        int drops;
    } cases[] = {{kBar10Scene, 0.1f, 10}, {kSizesBar4Scene, 1.0f / 12, 12}};
    for (auto c : cases) {
        BarScene s(c.scene);
        EXPECT_EQ(*s.fill, 0.0f) << "the bar starts empty";
        s.bar->FillBar();
        EXPECT_FLOAT_EQ(s.bar->CurrentFill(), c.step);
        // The shown fill follows at 0.2 per second: one step takes step / 0.2 seconds.
        const int frames = int(std::lround(c.step / 0.2f * 60));
        // Stops one frame early: a step of 0.1 takes 0.1 / 0.2 x 60 = 30 frames, so after 29 the
        // fill is still 0.2 / 60 short.
        for (int i = 1; i < frames; ++i)
            s.h.Tick();
        EXPECT_LT(*s.fill, c.step);
        EXPECT_NEAR(*s.fill, c.step - 0.2f / 60, 1e-5);
        s.h.Tick();
        EXPECT_FLOAT_EQ(*s.fill, c.step);
        s.h.Run(1);
        EXPECT_FLOAT_EQ(*s.fill, c.step) << "it rests where the steps put it";
        for (int i = 1; i < c.drops; ++i)
            s.bar->FillBar();
        EXPECT_NEAR(s.bar->CurrentValue(), 1.0f, 1e-5) << "all the pool's drops fill the bar";
        EXPECT_EQ(s.h.Lines("fill").size(), size_t(c.drops)) << "one fill event per step";
    }
}

TEST(XpBar, PassingNinetyEightPercentDrainsItAtOnceToEmptyForGood) {
    BarScene s(kBar10Scene);
    // No frame runs in between, so the target is near 1 while the shown fill is still 0.
    for (int i = 0; i < 10; ++i)
        s.bar->FillBar();
    int frame = 0;
    // The cap of 600 frames ends the loop if the bar never fills.
    while (!s.bar->BarFull() && frame < 600) {
        s.h.Tick();
        ++frame;
    }
    ASSERT_TRUE(s.bar->BarFull());
    // 0.98 / (0.2 / 60) = 294 frames to reach 0.98; the next one passes it.
    EXPECT_EQ(frame, 295);
    float peak = *s.fill;
    EXPECT_LT(peak, 0.99f) << "it never gets near the target of 1";
    s.h.Tick();
    EXPECT_LT(*s.fill, peak) << "the drain starts at once";
    int drainFrames = 1;
    while (*s.fill > 0 && drainFrames < 600) {
        s.h.Tick();
        ++drainFrames;
    }
    // Draining runs at the filling speed: 295 frames up, about 295 down, or 4.92 s.
    EXPECT_NEAR(drainFrames / 60.0, 4.9, 0.05);
    s.bar->FillBar();
    s.h.Run(2);
    EXPECT_EQ(*s.fill, 0.0f) << "once full it stays empty whatever is added";
}

TEST(XpBar, AStepAtAFullBarAddsNothing) {
    BarScene s(kBar10Scene);
    s.bar->FillBar();
    *s.fill = 1;
    s.bar->FillBar();
    // The shown fill decides, not the sum: the sum is only 0.1, yet the step is refused because
    // the image reads 1.
    EXPECT_FLOAT_EQ(s.bar->CurrentValue(), 0.1f);
    *s.fill = 0.999f;
    s.bar->FillBar();
    EXPECT_FLOAT_EQ(s.bar->CurrentValue(), 0.2f) << "just below 1 still takes the step";
}
