// Confetti over the completion window, the flip-book and the self switch-off.
#include "game/shared/effects.h"
#include "harness.h"

#include <map>

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

constexpr int kCelebrationScene = 4; // fixture "feedback": an 800 x 500 window
constexpr float kWindowW = 800, kWindowH = 500;

// Loads the celebration scene with a fixed seed, so the random batches repeat from run to run. The
// window starts closed, and a test opens it with SetActive(true) when it wants confetti.
struct Celebration {
    Celebration() : h(FixtureRoot("feedback"), 5) {
        h.Load(kCelebrationScene);
        h.engine->ForEachObject([&](sp::SceneObject& o) {
            if (o.name == "ConfettiWindow") window = &o;
        });
    }
    game::ConfettiScript* Script() const { return window->GetComponent<game::ConfettiScript>(); }
    Harness h;
    // Stays null if the scene has no object called ConfettiWindow; Script() needs it set.
    sp::SceneObject* window = nullptr;
};

} // namespace

// Drives one piece by hand, one Update per 1/60 s frame, so its lifetime is a frame count: a 500
// unit drop takes about 600 updates in 10 s, or about 100 in 1.67 s.
TEST(Confetti, APieceLivesUntilItIsBelowTheBottomEdge) {
    // Spawned on the top edge of a window 500 high: 10 s at the slowest fall, 1.67 s at the fastest.
    struct Case {
        float fall;
        double seconds;
    } cases[] = {{game::ConfettiScript::Confetti::kSlowestFall, 10.0},
                 {game::ConfettiScript::Confetti::kFastestFall, 500.0 / 300.0}};
    for (auto c : cases) {
        Celebration s;
        s.window->SetActive(true);
        game::ConfettiScript* script = s.Script();
        // Starts at y = 250 with its lower limit at -250, so the piece has the full window height
        // to fall.
        game::ConfettiScript::Confetti piece(script->confettiPrefab, s.window->transform, {0, kWindowH / 2},
                                             {1, 0, 0, 1}, -kWindowH / 2);
        // Replaces the piece's own speed with the case's, straight down, so the time depends on
        // nothing random.
        piece.moveAmount = {0, -c.fall};
        // Watches the clone from outside the piece: it must still be there when Update reports the
        // removal, and reads as empty once the next tick has carried out the destruction.
        sp::Ref<sp::SceneObject> clone = piece.transform;
        ASSERT_TRUE(clone);
        int frames = 0;
        bool removed = false;
        // The cap is far above the 600 or so updates of the slowest case, so a piece that never
        // leaves fails the assertion below instead of hanging the test.
        while (!removed && frames < 2000) {
            removed = piece.Update();
            ++frames;
            if (!removed) {
                // The UI counts y down: the piece's rectangle sits below the centre by -y.
                EXPECT_FLOAT_EQ(piece.recttrans->anchoredPosition.y, -piece.anchoredPosition.y);
            }
        }
        ASSERT_TRUE(removed);
        // One and a half frames of slack, because the piece goes on a whole frame and only once it
        // is past the edge.
        EXPECT_NEAR(frames / 60.0, c.seconds, 1.5 / 60) << c.fall;
        s.h.Tick();
        EXPECT_FALSE(clone) << "the clone goes at the end of the frame";
    }
}

TEST(Confetti, BatchesOfOneToThreeEvery33MillisecondsAtMostOnePerFrame) {
    Celebration s;
    s.h.Run(1);
    EXPECT_FALSE(s.h.Traced("clone")) << "nothing before the window opens";
    s.window->SetActive(true);
    s.h.Run(2);
    // Clones made in the same frame count as one batch, so the number of keys is the number of
    // batches.
    std::map<int64_t, int> perFrame;
    for (int64_t frame : s.h.Frames("clone", {{"parent", "ConfettiWindow"}}))
        perFrame[frame]++;
    for (auto& [frame, n] : perFrame)
        EXPECT_TRUE(n >= 1 && n <= 3) << "frame " << frame << ": " << n;
    // 2 / 0.033 is 60.6, so 60 or 61 batches pass out of the 120 frames run.
    EXPECT_NEAR(double(perFrame.size()), 2 / 0.033, 1.0) << "one batch per 0.033 s";
    std::map<int, int> sizes;
    for (auto& [frame, n] : perFrame)
        sizes[n]++;
    EXPECT_EQ(sizes.size(), 3u) << "batches of 1, 2 and 3 all come up";

    // Every piece starts on the top edge, in a colour of the list, 0.8 to 1.3 times the template's size.
    for (const auto& piece : s.Script()->ConfettiList()) {
        EXPECT_GE(piece.anchoredPosition.x, -kWindowW / 2);
        EXPECT_LE(piece.anchoredPosition.x, kWindowW / 2);
        // Only an upper limit: these pieces have been falling for up to two seconds, so they may
        // be anywhere below the top edge.
        EXPECT_LE(piece.anchoredPosition.y, kWindowH / 2);
        EXPECT_FLOAT_EQ(piece.minimumY, -kWindowH / 2);
        EXPECT_LE(piece.moveAmount.y, -50);
        EXPECT_GE(piece.moveAmount.y, -300);
        EXPECT_GE(std::abs(piece.eulerSpeed), 100);
        EXPECT_LE(std::abs(piece.eulerSpeed), 200);
        // The template is 20 x 30, so dividing each side by its own length gives the scale factor.
        const sp::Vec2 size = piece.recttrans->size;
        EXPECT_NEAR(size.x / 20, size.y / 30, 1e-4) << "both axes by the same factor";
        EXPECT_GE(size.x / 20, 0.8f - 1e-5);
        EXPECT_LE(size.x / 20, 1.3f + 1e-5);
        const sp::Color col = piece.transform->GetComponent<sp::UIImage>()->color;
        EXPECT_EQ(col.r + col.g + col.b, 1.0f);
    }

    // A long frame still spawns one batch; the time it owes is spawned off in the next frames.
    game::ConfettiScript* script = s.Script();
    size_t before = script->ConfettiList().size();
    // 0.1 s spans three intervals of 0.033 s. One batch uses up one of them, which leaves the
    // timer below zero by roughly the other two.
    script->Step(0.1f);
    size_t added = script->ConfettiList().size() - before;
    EXPECT_TRUE(added >= 1 && added <= 3) << added;
    EXPECT_LT(script->SpawnTimer(), 0) << "the surplus stays in the timer";
    before = script->ConfettiList().size();
    script->Step(sp::Engine::deltaTime);
    EXPECT_GT(script->ConfettiList().size(), before) << "owed time spawns at the next step";
}

TEST(ImageAnimator, StepsThroughTheFramesEveryTenthOfASecondRoundAndRound) {
    Celebration s;
    sp::UIImage* image = nullptr;
    s.h.engine->ForEachObject([&](sp::SceneObject& o) {
        if (o.name == "FlipBook") image = o.GetComponent<sp::UIImage>();
    });
    ASSERT_NE(image, nullptr);
    std::vector<std::pair<int, std::string>> changes;
    std::string shown = image->spriteName();
    // Notes the frame of each sprite change. One second at 0.1 s a picture gives ten changes, at
    // frames 6, 12 and so on up to 60.
    for (int frame = 1; frame <= 60; ++frame) {
        s.h.Tick();
        if (image->spriteName() != shown) {
            shown = image->spriteName();
            changes.push_back({frame, shown});
        }
    }
    ASSERT_EQ(changes.size(), 10u);
    // The book opens on f0, so the first change is to f1 and f0 comes fourth, at frame 24.
    const char* order[] = {"f1", "f2", "f3", "f0"};
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].second, order[i % 4]) << i;
        EXPECT_EQ(changes[i].first, int(6 * (i + 1))) << "0.1 s apart, the first after 0.1 s";
    }
    // No frames: the flip-book does nothing rather than divide by zero.
    auto* anim = image->GetComponent<game::ImageAnimator>();
    anim->frameArray.clear();
    // Long enough for five changes if the flip-book were still turning.
    s.h.Run(0.5);
    EXPECT_EQ(image->spriteName(), shown);
}

// The count has to exceed maxTime, not just reach it: 2 s is 120 ticks, so the object goes on the
// 121st, and 3.05 s is 183 ticks, so it goes on the 184th.
TEST(DisableGo, CountsWholeTicks) {
    // maxTime, and the frame step that first counts more than that and switches the object off.
    const std::pair<float, int> cases[] = {{0.5f, 31}, {1, 61}, {2, 121}, {3.05f, 184}, {5, 301}, {10, 601}};
    for (auto [maxTime, step] : cases) {
        SCOPED_TRACE(maxTime);
        Celebration s;
        sp::SceneObject* blink = s.h.engine->Find("Blink");
        ASSERT_NE(blink, nullptr);
        // Set before the first tick, so the whole count runs against the case's value.
        blink->GetComponent<game::DisableGo>()->maxTime = maxTime;
        int steps = 0;
        while (blink->activeSelf() && steps < 1000) {
            s.h.Tick();
            ++steps;
        }
        EXPECT_EQ(steps, step);
    }
}

TEST(DisableGo, SwitchesOffOnceMoreThanMaxTimeHasBeenCountedWhileActive) {
    Celebration s;
    sp::SceneObject* blink = s.h.engine->Find("Blink");
    ASSERT_NE(blink, nullptr);
    auto* off = blink->GetComponent<game::DisableGo>();
    // The frame numbers below hold only for a maxTime of 2 s.
    ASSERT_FLOAT_EQ(off->maxTime, 2);
    s.h.Run(1);
    blink->SetActive(false); // switched off by other code: the count is kept
    s.h.Run(5);
    // Still the 60 ticks from before the switch-off; the five seconds spent inactive add nothing.
    EXPECT_NEAR(off->RunTime(), 1.0f, 1e-4);
    blink->SetActive(true);
    int frames = 0;
    while (blink->activeSelf() && frames < 300) {
        s.h.Tick();
        ++frames;
    }
    // 60 ticks before the pause and 61 after it.
    EXPECT_EQ(60 + frames, 121) << "the first frame with more than 2 s counted";
    // Switching itself off clears the count, unlike the switch-off by other code above, which
    // keeps it.
    EXPECT_EQ(off->RunTime(), 0.0f);
    blink->SetActive(true);
    // Exactly 120 ticks, which equals maxTime without exceeding it; the single tick after this is
    // the one that switches the object off.
    s.h.Run(2.0);
    EXPECT_TRUE(blink->activeSelf()) << "switched on again, it counts from 0";
    s.h.Tick();
    EXPECT_FALSE(blink->activeSelf());
}
