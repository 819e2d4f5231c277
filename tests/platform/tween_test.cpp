// The tween service: start delay, end value, easing, looping, and that only y is written.
#include "platform/core/engine.h"
#include "platform/tween/tween.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A bare engine driven tick by tick, without the Harness, so that a test can read a position after
// each tick.
struct Rig {
    sp::Engine engine{{std::string(SORTPLAY_TEST_FIXTURES) + "/navigation", 1}};
    sp::Tweens& tweens() { return engine.tweens(); }
    sp::SceneObject* Make(const char* name, sp::Vec3 at, sp::SceneObject* parent = nullptr) {
        sp::SceneObject* o = engine.CreateObject(name, parent);
        // The position is local to the parent, while Run and the tween targets deal in world y.
        o->transform.localPosition = at;
        return o;
    }
    /// World y after each of `ticks` ticks.
    std::vector<float> Run(sp::SceneObject* o, int ticks) {
        std::vector<float> ys;
        for (int i = 0; i < ticks; ++i) {
            engine.Tick();
            ys.push_back(o->transform.position().y);
        }
        return ys;
    }
};

} // namespace

TEST(Tween, WaitsForItsDelayThenEndsExactlyOnTheValueWithXAndZUntouched) {
    Rig rig;
    sp::SceneObject* parent = rig.Make("Parent", {1.5f, -2, 3});
    // The offset and uneven scale make local and world y differ. The child starts at world y -2 +
    // 4 * 0.5 = 0, and to reach -20 its local y must become -36.
    parent->transform.localScale = {2, 0.5f, 1};
    sp::SceneObject* root = rig.Make("Root", {0.1f, 10, 7.3f});
    sp::SceneObject* child = rig.Make("Child", {0.7f, 4, -1.1f}, parent);
    const sp::Vec3 rootStart = root->transform.position(), childStart = child->transform.position();

    sp::Tweens::Options o;
    o.delay = 0.1f; // 6 ticks
    rig.tweens().MoveY(*root, 67, o);
    rig.tweens().MoveY(*child, -20, o);
    // The delay's 6 ticks plus those of the default duration. As ys[i] is the value after tick i +
    // 1, the move must end at ys[total - 1].
    const int total = 6 + int(sp::Tweens::kDefaultDuration * 60);
    // Five ticks more than the move needs, to see that the end value stays put.
    std::vector<float> ys = rig.Run(root, total + 5);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ys[size_t(i)], 10.0f) << "moved during the delay, tick " << i;
    EXPECT_GT(ys[6], 10.0f) << "the first step comes right after the delay";
    for (int i = 7; i < total; ++i)
        EXPECT_GE(ys[size_t(i)], ys[size_t(i - 1)]);
    EXPECT_LT(ys[size_t(total - 2)], 67.0f) << "ended before the default duration";
    EXPECT_EQ(ys[size_t(total - 1)], 67.0f);
    EXPECT_EQ(ys.back(), 67.0f);
    EXPECT_EQ(child->transform.position().y, -20.0f);
    for (auto [o2, start] : {std::pair{root, rootStart}, std::pair{child, childStart}}) {
        // Compared for exact equality: x and z must not even pick up a rounding error from the
        // tween.
        EXPECT_EQ(o2->transform.position().x, start.x) << o2->name;
        EXPECT_EQ(o2->transform.position().z, start.z) << o2->name;
    }
    EXPECT_EQ(rig.tweens().active(), 0u);
}

TEST(Tween, EasesAndLoops) {
    EXPECT_FLOAT_EQ(sp::Tweens::Evaluate(sp::Ease::Linear, 0.25f), 0.25f);
    // The curve is 1 - (1 - t)^3, and at one half that is 1 - 0.125 = 0.875.
    EXPECT_FLOAT_EQ(sp::Tweens::Evaluate(sp::Ease::OutCubic, 0.5f), 0.875f);
    EXPECT_FLOAT_EQ(sp::Tweens::Evaluate(sp::Ease::InOutSine, 0.5f), 0.5f);
    for (sp::Ease e : {sp::Ease::Linear, sp::Ease::OutCubic, sp::Ease::InOutSine}) {
        EXPECT_FLOAT_EQ(sp::Tweens::Evaluate(e, 0), 0);
        EXPECT_FLOAT_EQ(sp::Tweens::Evaluate(e, 1), 1);
    }

    Rig rig;
    sp::SceneObject* o = rig.Make("Bob", {0, 0, 0});
    sp::Tweens::Options loop;
    loop.duration = 0.5f; // 30 ticks a leg
    loop.ease = sp::Ease::Linear;
    loop.loop = true;
    rig.tweens().MoveY(*o, 30, loop);
    // Out and back take 60 ticks, so 200 ticks are three full rounds and 20 ticks of a fourth. The
    // loop is then killed in the middle of a leg, where a tween still running would show.
    std::vector<float> ys = rig.Run(o, 200);
    EXPECT_FLOAT_EQ(ys[14], 15); // halfway out
    EXPECT_FLOAT_EQ(ys[29], 30); // there
    EXPECT_FLOAT_EQ(ys[44], 15); // halfway back
    EXPECT_FLOAT_EQ(ys[59], 0);  // home
    EXPECT_FLOAT_EQ(ys[89], 30); // and out again
    EXPECT_TRUE(rig.tweens().IsTweening(*o)) << "a loop runs until it is killed";
    rig.tweens().Kill(*o);
    float held = o->transform.position().y;
    rig.Run(o, 10);
    EXPECT_EQ(o->transform.position().y, held);
}

TEST(Tween, ANewMoveReplacesTheOldOneAndAMoveEndsWithItsObject) {
    Rig rig;
    sp::SceneObject* o = rig.Make("Button", {0, 0, 0});
    sp::Tweens::Options fast;
    fast.duration = 0.25f;
    rig.tweens().MoveY(*o, 100, fast);
    // Only 5 of the 15 ticks, so the first move is still under way when the second is asked for.
    rig.Run(o, 5);
    rig.tweens().MoveY(*o, -10, fast);
    // Twice the length of a move: an old one left running would have had time to end on 100.
    std::vector<float> ys = rig.Run(o, 30);
    EXPECT_EQ(ys.back(), -10.0f) << "the first move must not pull it back up";
    EXPECT_EQ(rig.tweens().active(), 0u);

    sp::SceneObject* doomed = rig.Make("Doomed", {0, 0, 0});
    rig.tweens().MoveY(*doomed, 50);
    rig.engine.Tick();
    // The object goes while its tween has most of its way left. The ticks after it must drop the
    // tween without it ever reaching its end.
    rig.engine.Destroy(doomed);
    rig.engine.Tick();
    rig.engine.Tick();
    EXPECT_EQ(rig.tweens().active(), 0u);
}

TEST(Tween, RotatedParentStillReachesTheWorldValue) {
    Rig rig;
    sp::SceneObject* parent = rig.Make("Turned", {5, 5, 0});
    // Under a turned parent a change of local y alone would also shift world x, so holding x means
    // changing both local coordinates.
    parent->transform.localRotation = 30;
    sp::SceneObject* child = rig.Make("Child", {10, 0, 0}, parent);
    const float x = child->transform.position().x;
    sp::Tweens::Options o;
    o.duration = 0.2f;
    rig.tweens().MoveY(*child, 40, o);
    // 20 ticks cover the 12 that the move takes.
    rig.Run(child, 20);
    // A small tolerance, unlike the exact checks above, since the rotation brings rounding into
    // both coordinates.
    EXPECT_NEAR(child->transform.position().y, 40, 1e-4);
    EXPECT_NEAR(child->transform.position().x, x, 1e-4);
}
