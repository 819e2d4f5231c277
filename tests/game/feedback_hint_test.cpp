// The idle hint: when it appears, when it does not, how the hand glides and
// when it goes. The fixture's drag handlers are the test itself: it writes to
// PointerStarter exactly what the slot game's handlers write, between frames.
#include "game/sorting/pointer_starter.h"
#include "harness.h"

#include <set>

using testing_support::FixtureRoot;
using testing_support::Harness;
using testing_support::ProjectRoot;

namespace {

constexpr int kHintScene = 5; // fixture "feedback"

struct HintScene {
    explicit HintScene(uint32_t seed = 1) : h(FixtureRoot("feedback"), seed) {
        h.Load(kHintScene);
        ps = game::PointerStarter::MyInstance();
        for (int n = 1; n <= 3; ++n)
            Register(n);
    }
    /// An item starts in slot n.
    void Register(int n) {
        sp::Ref<sp::SceneObject> item = h.engine->Find("Item" + std::to_string(n))->ref();
        sp::Ref<sp::SceneObject> box = h.engine->Find("Box" + std::to_string(n))->ref();
        (n == 1 ? ps->PosChild1 : n == 2 ? ps->PosChild2 : ps->PosChild3) = item;
        (n == 1 ? ps->pos1EmpyPlace : n == 2 ? ps->pos2EmpyPlace : ps->pos3EmpyPlace) = box;
    }
    void DragBegins() {
        ps->ActiveTimer(false);
        ps->ScreenTouched(true);
    }
    void CorrectDropFrom(int n) {
        ps->ScreenTouched(false);
        (n == 1 ? ps->PosChild1 : n == 2 ? ps->PosChild2 : ps->PosChild3) = nullptr;
        (n == 1 ? ps->pos1EmpyPlace : n == 2 ? ps->pos2EmpyPlace : ps->pos3EmpyPlace) = nullptr;
        ps->ActiveTimer(true);
        ps->TouchCountTime(5.5f);
    }
    void WrongDrop() {
        ps->ScreenTouched(false);
        ps->TouchCountTime(1);
        ps->ActiveTimer(true);
    }
    std::vector<int64_t> HandClones() const { return h.Frames("clone", {{"object", "Hand(Clone)"}}); }
    std::vector<int64_t> HandDestroys() const { return h.Frames("destroy", {{"object", "Hand(Clone)"}}); }
    sp::SceneObject* Hand() const { return h.engine->Find("Hand(Clone)"); }
    Harness h;
    game::PointerStarter* ps = nullptr;
};

} // namespace

TEST(Hint, WithNoTouchOneHandComesAfterFiveAndAHalfSecondsAndNoMore) {
    HintScene s;
    s.h.Run(30);
    // 330 frame steps of 1/60 s use up the 5.5 s: the last of them is frame 329.
    ASSERT_EQ(s.HandClones(), std::vector<int64_t>{329});
    ASSERT_EQ(s.HandDestroys().size(), 1u);
    const int64_t life = s.HandDestroys()[0] - s.HandClones()[0];
    // Its first glide step is the frame after the clone; it goes in the first
    // frame in which more than 3.05 s of glide have been counted: the 184th.
    EXPECT_EQ(life, 184);
}

TEST(Hint, TheHandSpawnsUnderARandomSlotAndGlidesTowardsThatSlotsContainer) {
    std::set<int> slots;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        HintScene s(seed);
        s.h.Run(5.5);
        sp::SceneObject* hand = s.Hand();
        ASSERT_NE(hand, nullptr);
        const int n = s.ps->RandNr();
        slots.insert(n);
        ASSERT_EQ(hand->parent()->name, "POS" + std::to_string(n));
        EXPECT_EQ(s.ps->PointerOf(n), hand);
        const sp::Vec3 start = hand->transform.position();
        EXPECT_FLOAT_EQ(start.y, 20 - 2) << "the template's place under the slot";
        const sp::Vec3 box = s.h.engine->Find("Box" + std::to_string(n))->transform.position();
        auto covered = [&] { return (start.y - hand->transform.position().y) / (start.y - box.y); };
        s.h.Run(1);
        EXPECT_NEAR(covered(), 0.64, 0.02) << "about 64 % of the way after one second";
        s.h.Run(1);
        EXPECT_NEAR(covered(), 0.98, 0.01) << "about 98 % after two";
        EXPECT_FLOAT_EQ(hand->transform.position().x, box.x);
    }
    EXPECT_EQ(slots.size(), 3u) << "each slot comes up";
}

TEST(Hint, AWrongDropBringsAHintOneSecondAfterTheRelease) {
    HintScene s;
    s.h.Run(10); // the first hint has come and gone
    s.DragBegins();
    s.h.Run(0.5);
    s.WrongDrop();
    const int64_t release = s.h.engine->frame();
    s.h.Run(3);
    ASSERT_EQ(s.HandClones().size(), 2u);
    // The second is 60 ticks: used up by the 60th frame step from the release on.
    EXPECT_EQ(s.HandClones()[1], release + 59);
}

TEST(Hint, TheCountdownIsCountedInWholeTicks) {
    // Seconds written to TouchCountTime at the end of a drag, and the frame step
    // (counted from the release) that uses them up and shows the hint.
    const std::pair<float, int64_t> cases[] = {{1, 60},      {0.5f, 30},  {2, 120},
                                               {3.05f, 183}, {5.5f, 330}, {10, 600}};
    for (auto [seconds, step] : cases) {
        SCOPED_TRACE(seconds);
        HintScene s;
        s.h.Run(10); // the first hint has come and gone
        s.DragBegins();
        s.h.Run(0.5);
        s.ps->ScreenTouched(false);
        s.ps->TouchCountTime(seconds);
        s.ps->ActiveTimer(true);
        const int64_t release = s.h.engine->frame();
        s.h.Run(12);
        ASSERT_EQ(s.HandClones().size(), 2u);
        EXPECT_EQ(s.HandClones()[1] - release + 1, step);
    }
}

TEST(Hint, NeverWhileASlotIsEmptyUntilADragEndsWithAllSlotsFull) {
    HintScene s;
    s.h.Run(2);
    s.DragBegins();
    s.h.Run(0.3);
    s.CorrectDropFrom(2); // slot 2 is empty until its next item starts
    s.h.Run(60);
    EXPECT_TRUE(s.HandClones().empty()) << "however long the child waits";
    EXPECT_FALSE(s.ps->ActiveTimer());
    s.Register(2); // the new item starts: still no hint, the countdown was spent
    s.h.Run(10);
    EXPECT_TRUE(s.HandClones().empty());
    s.DragBegins();
    s.h.Run(0.3);
    s.CorrectDropFrom(1);
    s.Register(1); // dealt and started well before the 5.5 s are up
    const int64_t release = s.h.engine->frame();
    s.h.Run(6);
    ASSERT_EQ(s.HandClones().size(), 1u);
    EXPECT_EQ(s.HandClones()[0], release + 329);
}

TEST(Hint, ADragThatBeginsWhileTheHandGlidesRemovesItInThatFrame) {
    HintScene s;
    s.h.Run(6.5);
    ASSERT_NE(s.Hand(), nullptr);
    s.DragBegins();
    const int64_t dragFrame = s.h.engine->frame();
    s.h.Tick();
    EXPECT_EQ(s.HandDestroys(), std::vector<int64_t>{dragFrame});
    EXPECT_EQ(s.Hand(), nullptr);
}

TEST(Hint, TheSlotGameShowsItsFirstHintAfterFiveAndAHalfSeconds) {
    Harness h(ProjectRoot());
    h.Load(1);
    h.Run(6);
    auto hands = h.Events("clone", {{"object", "HintHand(Clone)"}});
    ASSERT_EQ(hands.size(), 1u);
    EXPECT_EQ(hands[0]["frame"], 329);
    EXPECT_EQ(hands[0]["sprite"], "hand_point");
    // A finger coming down on an item removes the hand in the frame the pan begins.
    sp::SceneObject* item = nullptr;
    h.engine->ForEachObject([&](sp::SceneObject& o) {
        if (!item && o.name == "Item(Clone)") item = &o;
    });
    ASSERT_NE(item, nullptr);
    sp::Vec2 at = h.ScreenOf(*item);
    h.Tick(Harness::Finger(sp::FingerEvent::Down, at));
    h.Tick(Harness::Finger(sp::FingerEvent::Move, at + sp::Vec2{40, 0})); // past the 2 mm threshold
    const auto began = h.Frames("hint", {{"field", "ScreenTouched"}, {"value", true}});
    ASSERT_FALSE(began.empty());
    EXPECT_EQ(h.Frames("destroy", {{"object", "HintHand(Clone)"}}), std::vector<int64_t>{began[0]});
}
