// The canvas sorting games end to end on small fixture scenes, played through
// the real canvas pointer events: deal timings, the straight-line drop rule
// at its bounds, the slide home, items without a container, completion, the
// guarded second deal and short pools.
#include "game/canvas/canvas_pictures.h"
#include "game/canvas/instantiate_to_pos.h"
#include "game/canvas/instantiate_to_pos_multiple_drop_points.h"
#include "harness.h"
#include "platform/ui/ui.h"

#include <cmath>

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

// Fixture scene indexes.
constexpr int kSlot12 = 1, kSlot4 = 2, kSlot2 = 3, kMulti10 = 4, kMulti4 = 5, kMulti2 = 6;

const char* const kFixture = "canvas_games";

// Returns the first live child of the slot, or null when it has none; destroyed children are
// skipped because they can still be listed under their parent. The slot itself must exist in the
// loaded scene, since the result of Find is used unchecked.
sp::SceneObject* ItemIn(Harness& h, int slot) {
    sp::SceneObject* s = h.engine->Find("POS" + std::to_string(slot));
    for (sp::SceneObject* c : s->children())
        if (!c->destroyed()) return c;
    return nullptr;
}

// Counts live children where ItemIn stops at the first, so a slot dealt twice shows up as 2
// instead of passing as merely occupied.
int ItemsIn(Harness& h, int slot) {
    int n = 0;
    for (sp::SceneObject* c : h.engine->Find("POS" + std::to_string(slot))->children())
        if (!c->destroyed()) ++n;
    return n;
}

// Tries the slot game's handler first and otherwise takes the multi-container one without a null
// check, so the item must carry one of the two.
int OwnContainer(sp::SceneObject& item) {
    if (auto* slotItem = item.GetComponent<game::DragableObjectFrom>()) return slotItem->DropNR();
    return item.GetComponent<game::DragableObjectMultiple>()->DropNR();
}

// Overwrites the number the deal gave the item, which lets a test hand it one that no container
// answers to.
void SetOwnContainer(sp::SceneObject& item, int n) {
    if (auto* slotItem = item.GetComponent<game::DragableObjectFrom>())
        slotItem->DropNR(n);
    else
        item.GetComponent<game::DragableObjectMultiple>()->DropNR(n);
}

bool Sliding(sp::SceneObject& item) {
    if (auto* slotItem = item.GetComponent<game::DragableObjectFrom>()) return slotItem->enableTransform;
    return item.GetComponent<game::DragableObjectMultiple>()->enableTransform;
}

// Picks whichever dealer singleton is present, so the shared tests need not know which game is
// loaded. One of the two scenes must already be loaded, as the second instance is dereferenced
// unchecked.
game::SlotDealer& Dealer() {
    if (auto* m = game::InstantiateToPos::MyInstance()) return *m;
    return *game::InstantiateToPosMultipleDropPoints::MyInstance();
}

/// The two canvas games with their fixture scenes and differences.
struct Game {
    const char* name;
    int scene;
    // Distance the item covers towards home in one frame after a wrong drop, in canvas units.
    float slideStepPerFrame;
    // Whether a correct drop makes the panda play a random animation.
    bool cheers;
};
const Game kGames[] = {{"slot game", kSlot12, 90, false}, {"multi-container game", kMulti10, 85, true}};

// Finds the container by its tag and dereferences it at once, so `n` must be the number of a
// container in the loaded scene.
sp::Vec2 ContainerAt(Harness& h, int n) {
    return sp::CanvasPosition(*h.engine->FindWithTag(game::ContainerTag(n)));
}

/// Drags the item of `slot` by its middle and releases it at `to` (its pivot follows the pointer).
void DragItem(Harness& h, int slot, sp::Vec2 to) {
    sp::SceneObject* item = ItemIn(h, slot);
    // A fatal assertion in a helper leaves only the helper: the drag is skipped, but the calling
    // test carries on.
    ASSERT_NE(item, nullptr) << "slot " << slot;
    h.Drag(sp::CanvasPosition(*item), to);
}

// The item's own number is read before DragItem can check for an empty slot, so the slot must hold
// an item when this is called.
void SortFrom(Harness& h, int slot) {
    DragItem(h, slot, ContainerAt(h, OwnContainer(*ItemIn(h, slot))));
}

// Fields to look for in a traced sound; the tests use number 0 for a correct drop and 1 for a
// wrong one.
nlohmann::json Clip(int nr) {
    return {{"call", "PlaySound"}, {"nr", nr}};
}
// The trace entry that marks completion; the tests time the return to scene 0 from its frame.
const nlohmann::json kConfettiShown = {{"object", "ConfettiWindow"}, {"value", true}};

} // namespace

TEST(CanvasGames, SlotsShowTheirItemsAtPointSixOnePointOneAndOnePointSixSeconds) {
    for (const Game& g : kGames) {
        Harness h(FixtureRoot(kFixture));
        h.Load(g.scene);
        h.Run(2.0);
        // The deal times at 60 frames a second: 0.6 s is frame 36, 1.1 s is 66 and 1.6 s is 96.
        // The slot's trigger and the cloning of its item must fall on the same frame.
        const std::vector<int64_t> frames = {36, 66, 96};
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(h.Frames("trigger", {{"object", "POS" + std::to_string(i + 1)}, {"name", "PosMove"}}),
                      std::vector<int64_t>{frames[i]})
                << g.name;
        EXPECT_EQ(h.Frames("clone"), frames) << g.name;
        EXPECT_EQ(h.Count("sound"), 0u) << g.name << ": a deal plays no sound";
        // The opening phase has to be over once the third slot is dealt, with the counter at the
        // three items handed out so far.
        EXPECT_FALSE(Dealer().StartUp()) << g.name;
        EXPECT_EQ(Dealer().ArrayItemNr(), 3) << g.name;
        for (int n = 1; n <= 3; ++n) {
            sp::SceneObject* item = ItemIn(h, n);
            ASSERT_NE(item, nullptr) << g.name;
            EXPECT_TRUE(item->GetComponent<sp::UIImage>()->enabled()) << g.name;
            const sp::Vec2 slot = sp::CanvasPosition(*h.engine->Find("POS" + std::to_string(n)));
            EXPECT_EQ(sp::CanvasPosition(*item).x, slot.x) << g.name;
            EXPECT_EQ(sp::CanvasPosition(*item).y, slot.y) << g.name;
        }
    }
}

TEST(CanvasGames, ADropCountsStrictlyInsideTheRadiusMeasuredInAStraightLine) {
    // Radius 100 for every container of the fixtures.
    struct Case {
        // Offset from the container's centre. The diagonal cases tell a circle from a box: {80,
        // 80} is under 100 on each axis but about 113 away, so it is wrong, while {-70, 70} is
        // about 99 away and correct. Exactly 100 is already outside.
        sp::Vec2 offset;
        bool correct;
    } cases[] = {{{99.9f, 0}, true}, {{100, 0}, false}, {{0, -99.9f}, true},
                 {{80, 80}, false},  {{-70, 70}, true}, {{0, 100}, false}};
    for (const Game& g : kGames) {
        for (const Case& c : cases) {
            Harness h(FixtureRoot(kFixture), 3);
            h.Load(g.scene);
            // The third deal falls at 1.6 s, so by 1.8 s all three slots hold an item.
            h.Run(1.8);
            sp::SceneObject* item = ItemIn(h, 2);
            const int own = OwnContainer(*item);
            const std::string what =
                std::string(g.name) + " " + std::to_string(c.offset.x) + "," + std::to_string(c.offset.y);
            DragItem(h, 2, ContainerAt(h, own) + c.offset);
            EXPECT_EQ(h.Traced("sound", Clip(0)), c.correct) << what;
            EXPECT_EQ(h.Traced("sound", Clip(1)), !c.correct) << what;
            EXPECT_EQ(h.Count("fill"), c.correct ? 1u : 0u) << what;
            EXPECT_EQ(h.Traced("panda", {{"call", "PlayRandomAnim"}}), c.correct && g.cheers) << what;
            // Checked straight after the release, before the half-second refill can put a new item
            // in the slot; an empty slot therefore means the sorted item is gone.
            EXPECT_EQ(ItemIn(h, 2) == nullptr, c.correct) << what;
        }
    }
}

TEST(CanvasGames, AWrongDropSlidesHomeAFixedStepAFrameWithNoPandaReaction) {
    for (const Game& g : kGames) {
        Harness h(FixtureRoot(kFixture), 4);
        h.Load(g.scene);
        h.Run(1.8);
        sp::SceneObject* item = ItemIn(h, 1);
        const sp::Vec2 home = sp::CanvasPosition(*item);
        // Gives a container from 1 to 3 that is never the item's own: 1 becomes 2, 2 becomes 3, 3
        // becomes 1, and a larger number also lands in that range.
        const int other = OwnContainer(*item) % 3 + 1;
        // Right on top of another container: only the item's own one is measured.
        DragItem(h, 1, ContainerAt(h, other));
        EXPECT_TRUE(h.Traced("sound", Clip(1))) << g.name;
        EXPECT_FALSE(h.Traced("panda")) << g.name;
        float before = std::hypot(sp::CanvasPosition(*item).x - home.x, sp::CanvasPosition(*item).y - home.y);
        // Each frame's progress is the drop in straight-line distance to home. The way home must
        // be longer than three full steps, 270 units in the slot game, or a shorter last step
        // would fail the comparison.
        for (int f = 0; f < 3; ++f) {
            h.Tick();
            const sp::Vec2 p = sp::CanvasPosition(*item);
            const float d = std::hypot(p.x - home.x, p.y - home.y);
            EXPECT_NEAR(before - d, g.slideStepPerFrame, 0.01) << g.name << ", frame " << f;
            before = d;
        }
        h.Run(1.0);
        // Compared exactly, so the slide has to end on the home position itself and not just near
        // it, and then switch itself off.
        EXPECT_EQ(sp::CanvasPosition(*item).x, home.x) << g.name;
        EXPECT_EQ(sp::CanvasPosition(*item).y, home.y) << g.name;
        EXPECT_FALSE(Sliding(*item)) << g.name;
    }
}

TEST(CanvasGames, AnItemWithoutAContainerStaysWhereItWasReleased) {
    for (const Game& g : kGames) {
        for (int number : {0, 11}) {
            Harness h(FixtureRoot(kFixture), 2);
            h.Load(g.scene);
            h.Run(1.8);
            sp::SceneObject* item = ItemIn(h, 3);
            // Read before the number is replaced, because the drop still aims at the container the
            // item was dealt for: even there, an item numbered 0 or 11 must not be judged.
            const int own = OwnContainer(*item);
            SetOwnContainer(*item, number);
            const sp::Vec2 at = ContainerAt(h, own);
            DragItem(h, 3, at);
            h.Run(1.0);
            EXPECT_EQ(h.Count("sound"), 0u) << g.name << " " << number;
            EXPECT_EQ(h.Count("fill"), 0u) << g.name << " " << number;
            EXPECT_EQ(sp::CanvasPosition(*item).x, at.x) << g.name << " " << number;
            EXPECT_EQ(sp::CanvasPosition(*item).y, at.y) << g.name << " " << number;
            // The slot still counts as taken, so the stranded item brings no refill.
            EXPECT_TRUE(Dealer().Pos3Full()) << g.name << " " << number;
        }
    }
}

TEST(CanvasSlotGame, ACorrectDropRefillsItsSlotHalfASecondLaterAndShowsTheContainerPicture) {
    Harness h(FixtureRoot(kFixture), 6);
    h.Load(kSlot12);
    h.Run(1.8);
    sp::SceneObject* item = ItemIn(h, 2);
    // Taken before the drop, since a correct drop removes the item and its picture name with it.
    const std::string picture = item->GetComponent<sp::UIImage>()->spriteName();
    SortFrom(h, 2);
    // The release was handled in the last frame the drag ran, and the frame counter has moved one
    // past it since.
    const int64_t drop = h.engine->frame() - 1;
    EXPECT_TRUE(h.engine->Find("Hang" + picture)->activeSelf());
    EXPECT_FALSE(game::InstantiateToPos::MyInstance()->Pos2Full());
    h.Run(1.0);
    // Half a second is 30 frames. The last trigger is the one wanted, because the opening deal
    // already fired one for this slot.
    EXPECT_EQ(h.Frames("trigger", {{"object", "POS2"}, {"name", "PosMove"}}).back(), drop + 30);
    EXPECT_EQ(ItemsIn(h, 2), 1);
    EXPECT_FALSE(h.Traced("panda")) << "the canvas slot game has no panda";
}

TEST(CanvasSlotGame, ASlotRefilledDuringTheOpeningChainNeverGetsTwoItems) {
    // Slot 1 sorted before slot 3's first deal: its refill, still in the
    // opening, goes on to start slot 2's deal again while slot 2 holds its item.
    Harness h(FixtureRoot(kFixture), 8);
    h.Load(kSlot12);
    // 0.7 s is frame 42, between slot 1's deal at 36 and slot 2's at 66, so slot 1 is sorted while
    // the opening is still under way.
    h.Run(0.7);
    SortFrom(h, 1);
    h.Run(1.5);
    auto& m = *game::InstantiateToPos::MyInstance();
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(ItemsIn(h, n), 1) << "slot " << n;
    // Three opening deals and one refill; a repeated deal into slot 2 would push the counter past
    // 4.
    EXPECT_EQ(m.ArrayItemNr(), 4);
    // Slot 2 is then emptied for real, to show that skipping the repeated deal does not block a
    // refill that is due.
    SortFrom(h, 2);
    h.Run(1.5);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(ItemsIn(h, n), 1) << "slot " << n << " after slot 2 was sorted";
    EXPECT_EQ(m.ArrayItemNr(), 5);
    EXPECT_EQ(h.Count("clone"), 5u);
}

TEST(CanvasSlotGame, SortingEveryPictureCompletesOnTheLastAndLeavesSixSecondsLater) {
    struct Case {
        int scene;
        int pictures;
    } cases[] = {{kSlot12, 12}, {kSlot4, 4}, {kSlot2, 2}};
    for (const Case& c : cases) {
        Harness h(FixtureRoot(kFixture), 11);
        h.Load(c.scene);
        h.Run(2.0);
        for (int sorted = 0; sorted < c.pictures; ++sorted) {
            int slot = 0;
            // Takes the lowest occupied slot. With a pool of two pictures the third slot has
            // nothing to receive, and near the end of any pool slots stay empty, so no fixed slot
            // can be relied on.
            for (int n = 1; n <= 3 && !slot; ++n)
                if (ItemIn(h, n)) slot = n;
            ASSERT_NE(slot, 0) << c.pictures << " pictures: no item after " << sorted << " drops";
            SortFrom(h, slot);
            // Must turn true on the last drop itself: with 4 pictures it is false after drops 1 to
            // 3 and true after the fourth, before any further time runs.
            EXPECT_EQ(h.Traced("active", kConfettiShown), sorted == c.pictures - 1)
                << c.pictures << " pictures, after " << sorted + 1 << " drops";
            // Longer than the 0.5 s refill wait, so the next pass finds the new item already
            // dealt.
            h.Run(0.7);
        }
        EXPECT_EQ(h.Count("clone"), size_t(c.pictures));
        EXPECT_EQ(h.Count("fill"), size_t(c.pictures));
        EXPECT_EQ(h.Count("active", kConfettiShown), 1u);
        EXPECT_FALSE(h.Traced("clouds"));
        EXPECT_TRUE(h.Errors().empty()) << h.Errors().front();
        const int64_t confetti = h.Frames("active", kConfettiShown).back();
        h.Run(6.0);
        // Fatal on failure, because the next line takes the last element of the list of frames,
        // which must not be empty.
        ASSERT_EQ(h.Count("scene", {{"index", 0}}), 1u) << c.pictures;
        // Six seconds at 60 frames a second are 360 frames, counted from the confetti and not from
        // the end of the wait above.
        EXPECT_EQ(h.Frames("scene", {{"index", 0}}).back(), confetti + 360) << c.pictures;
        EXPECT_EQ(h.Count("sound"), size_t(c.pictures)) << "only the correct-drop sounds";
    }
}

TEST(CanvasMultiGame, ACorrectDropShowsThePictureInItsContainerAndRefillsTheFirstFreeSlot) {
    // Drops one right after the other (well inside the 0.5 s wait), then time
    // for the deals: a drop made while the first free slot's deal waits is
    // refilled once that deal is made.
    struct Case {
        const char* what;
        std::vector<int> dropsFrom;
        std::array<int, 3> itemsAfter;
        int dealt;
    } cases[] = {
        {"slot 2 alone is refilled", {2}, {1, 1, 1}, 4},
        {"slot 2 then slot 3: slot 3 once slot 2's deal is made", {2, 3}, {1, 1, 1}, 5},
        {"slot 1 still waiting: the drop from slot 2 is refilled after slot 1", {1, 2}, {1, 1, 1}, 5},
    };
    for (const Case& c : cases) {
        Harness h(FixtureRoot(kFixture), 5);
        h.Load(kMulti10);
        h.Run(1.8);
        for (int slot : c.dropsFrom) {
            sp::SceneObject* item = ItemIn(h, slot);
            // Noted before the drop takes the item away; the container's own image must then show
            // this same picture.
            const std::string picture = item->GetComponent<sp::UIImage>()->spriteName();
            const int own = OwnContainer(*item);
            SortFrom(h, slot);
            EXPECT_EQ(
                h.engine->FindWithTag(game::ContainerTag(own))->GetComponent<sp::UIImage>()->spriteName(),
                picture)
                << c.what;
        }
        h.Run(1.0);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(ItemsIn(h, n), c.itemsAfter[size_t(n - 1)]) << c.what << ": slot " << n;
        // Three opening deals plus one for each drop: one drop gives 4, two give 5. The clone
        // count must agree, so the counter cannot run ahead of the items really made.
        EXPECT_EQ(Dealer().ArrayItemNr(), c.dealt) << c.what;
        EXPECT_EQ(h.Count("clone"), size_t(c.dealt)) << c.what;
        EXPECT_EQ(h.Count("panda", {{"call", "PlayRandomAnim"}}), c.dropsFrom.size()) << c.what;
    }
}

TEST(CanvasMultiGame, TheGameCompletesOnceEveryContainerOfThePoolIsFull) {
    struct Case {
        int scene;
        int pictures;
    } cases[] = {{kMulti10, 10}, {kMulti4, 4}, {kMulti2, 2}};
    for (const Case& c : cases) {
        Harness h(FixtureRoot(kFixture), 12);
        h.Load(c.scene);
        h.Run(2.0);
        // The same round as in the slot game, one drop for each picture in the pool; here
        // completion depends on the containers being filled, so confetti before the last drop
        // would mean one was counted too early.
        for (int sorted = 0; sorted < c.pictures; ++sorted) {
            int slot = 0;
            for (int n = 1; n <= 3 && !slot; ++n)
                if (ItemIn(h, n)) slot = n;
            ASSERT_NE(slot, 0) << c.pictures << " pictures: no item after " << sorted << " drops";
            SortFrom(h, slot);
            EXPECT_EQ(h.Traced("active", kConfettiShown), sorted == c.pictures - 1)
                << c.pictures << " pictures, after " << sorted + 1 << " drops";
            h.Run(0.7);
        }
        EXPECT_EQ(h.Count("clone"), size_t(c.pictures));
        EXPECT_EQ(h.Count("active", kConfettiShown), 1u);
        EXPECT_TRUE(h.Errors().empty()) << h.Errors().front();
        const int64_t confetti = h.Frames("active", kConfettiShown).back();
        h.Run(6.0);
        ASSERT_EQ(h.Count("scene", {{"index", 0}}), 1u) << c.pictures;
        EXPECT_EQ(h.Frames("scene", {{"index", 0}}).back(), confetti + 360) << c.pictures;
    }
}
