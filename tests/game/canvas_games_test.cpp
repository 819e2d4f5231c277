// The canvas sorting games end to end on small fixture scenes, played through
// the real canvas pointer events: deal timings, the straight-line drop rule
// at its bounds, the slide home, items without a container, completion, the
// guarded second deal and short pools.
#include "game/canvas/dragable_object_from.h"
#include "game/canvas/instantiate_to_pos.h"
#include "harness.h"
#include "platform/ui/ui.h"

#include <cmath>

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

// Fixture scene indexes.
constexpr int kSlot12 = 1, kSlot4 = 2, kSlot2 = 3;

const char* const kFixture = "canvas_games";

sp::SceneObject* ItemIn(Harness& h, int slot) {
    sp::SceneObject* s = h.engine->Find("POS" + std::to_string(slot));
    for (sp::SceneObject* c : s->children())
        if (!c->destroyed()) return c;
    return nullptr;
}

int ItemsIn(Harness& h, int slot) {
    int n = 0;
    for (sp::SceneObject* c : h.engine->Find("POS" + std::to_string(slot))->children())
        if (!c->destroyed()) ++n;
    return n;
}

int OwnContainer(sp::SceneObject& item) {
    return item.GetComponent<game::DragableObjectFrom>()->DropNR();
}

sp::Vec2 ContainerAt(Harness& h, int n) {
    return sp::CanvasPosition(*h.engine->FindWithTag(game::ContainerTag(n)));
}

/// Drags the item of `slot` by its middle and releases it at `to` (its pivot follows the pointer).
void DragItem(Harness& h, int slot, sp::Vec2 to) {
    sp::SceneObject* item = ItemIn(h, slot);
    ASSERT_NE(item, nullptr) << "slot " << slot;
    h.Drag(sp::CanvasPosition(*item), to);
}

void SortFrom(Harness& h, int slot) {
    DragItem(h, slot, ContainerAt(h, OwnContainer(*ItemIn(h, slot))));
}

nlohmann::json Clip(int nr) {
    return {{"call", "PlaySound"}, {"nr", nr}};
}
const nlohmann::json kConfettiShown = {{"object", "ConfettiWindow"}, {"value", true}};

} // namespace

TEST(CanvasSlotGame, SlotsShowTheirItemsAtPointSixOnePointOneAndOnePointSixSeconds) {
    Harness h(FixtureRoot(kFixture));
    h.Load(kSlot12);
    h.Run(2.0);
    const std::vector<int64_t> frames = {36, 66, 96};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(h.Frames("trigger", {{"object", "POS" + std::to_string(i + 1)}, {"name", "PosMove"}}),
                  std::vector<int64_t>{frames[i]});
    EXPECT_EQ(h.Frames("clone"), frames);
    EXPECT_EQ(h.Count("sound"), 0u) << "a deal plays no sound";
    auto& m = *game::InstantiateToPos::MyInstance();
    EXPECT_FALSE(m.StartUp());
    EXPECT_EQ(m.ArrayItemNr(), 3);
    for (int n = 1; n <= 3; ++n) {
        sp::SceneObject* item = ItemIn(h, n);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->GetComponent<sp::UIImage>()->enabled());
        EXPECT_EQ(sp::CanvasPosition(*item).x,
                  sp::CanvasPosition(*h.engine->Find("POS" + std::to_string(n))).x);
    }
}

TEST(CanvasSlotGame, ADropCountsStrictlyInsideTheRadiusMeasuredInAStraightLine) {
    // Radius 100 for every container of the fixture.
    struct Case {
        sp::Vec2 offset;
        bool correct;
    } cases[] = {{{99.9f, 0}, true}, {{100, 0}, false}, {{0, -99.9f}, true},
                 {{80, 80}, false},  {{-70, 70}, true}, {{0, 100}, false}};
    for (const Case& c : cases) {
        Harness h(FixtureRoot(kFixture), 3);
        h.Load(kSlot12);
        h.Run(1.8);
        sp::SceneObject* item = ItemIn(h, 2);
        const int own = OwnContainer(*item);
        const std::string what = std::to_string(c.offset.x) + "," + std::to_string(c.offset.y);
        DragItem(h, 2, ContainerAt(h, own) + c.offset);
        EXPECT_EQ(h.Traced("sound", Clip(0)), c.correct) << what;
        EXPECT_EQ(h.Traced("sound", Clip(1)), !c.correct) << what;
        EXPECT_EQ(h.Count("fill"), c.correct ? 1u : 0u) << what;
        EXPECT_EQ(ItemIn(h, 2) == nullptr, c.correct) << what;
    }
}

TEST(CanvasSlotGame, AWrongDropSlidesHomeNinetyPixelsAFrame) {
    Harness h(FixtureRoot(kFixture), 4);
    h.Load(kSlot12);
    h.Run(1.8);
    sp::SceneObject* item = ItemIn(h, 1);
    const sp::Vec2 home = sp::CanvasPosition(*item);
    const int other = OwnContainer(*item) % 3 + 1;
    // Right on top of another container: only the item's own one is measured.
    DragItem(h, 1, ContainerAt(h, other));
    EXPECT_TRUE(h.Traced("sound", Clip(1)));
    EXPECT_FALSE(h.Traced("panda"));
    float before = std::hypot(sp::CanvasPosition(*item).x - home.x, sp::CanvasPosition(*item).y - home.y);
    for (int f = 0; f < 3; ++f) {
        h.Tick();
        const sp::Vec2 p = sp::CanvasPosition(*item);
        const float d = std::hypot(p.x - home.x, p.y - home.y);
        EXPECT_NEAR(before - d, 90, 0.01) << "frame " << f;
        before = d;
    }
    h.Run(1.0);
    EXPECT_EQ(sp::CanvasPosition(*item).x, home.x);
    EXPECT_EQ(sp::CanvasPosition(*item).y, home.y);
    EXPECT_FALSE(item->GetComponent<game::DragableObjectFrom>()->enableTransform);
}

TEST(CanvasSlotGame, AnItemWithoutAContainerStaysWhereItWasReleased) {
    Harness h(FixtureRoot(kFixture), 2);
    h.Load(kSlot12);
    h.Run(1.8);
    sp::SceneObject* item = ItemIn(h, 3);
    const int own = OwnContainer(*item);
    item->GetComponent<game::DragableObjectFrom>()->DropNR(0);
    const sp::Vec2 at = ContainerAt(h, own);
    DragItem(h, 3, at);
    h.Run(1.0);
    EXPECT_EQ(h.Count("sound"), 0u);
    EXPECT_EQ(h.Count("fill"), 0u);
    EXPECT_EQ(sp::CanvasPosition(*item).x, at.x);
    EXPECT_EQ(sp::CanvasPosition(*item).y, at.y);
    EXPECT_TRUE(game::InstantiateToPos::MyInstance()->Pos3Full());
}

TEST(CanvasSlotGame, ACorrectDropRefillsItsSlotHalfASecondLaterAndShowsTheContainerPicture) {
    Harness h(FixtureRoot(kFixture), 6);
    h.Load(kSlot12);
    h.Run(1.8);
    sp::SceneObject* item = ItemIn(h, 2);
    const std::string picture = item->GetComponent<sp::UIImage>()->spriteName();
    SortFrom(h, 2);
    const int64_t drop = h.engine->frame() - 1;
    EXPECT_TRUE(h.engine->Find("Hang" + picture)->activeSelf());
    EXPECT_FALSE(game::InstantiateToPos::MyInstance()->Pos2Full());
    h.Run(1.0);
    EXPECT_EQ(h.Frames("trigger", {{"object", "POS2"}, {"name", "PosMove"}}).back(), drop + 30);
    EXPECT_EQ(ItemsIn(h, 2), 1);
    EXPECT_FALSE(h.Traced("panda")) << "the canvas slot game has no panda";
}

TEST(CanvasSlotGame, ASlotRefilledDuringTheOpeningChainNeverGetsTwoItems) {
    // Slot 1 sorted before slot 3's first deal: its refill, still in the
    // opening, goes on to start slot 2's deal again while slot 2 holds its item.
    Harness h(FixtureRoot(kFixture), 8);
    h.Load(kSlot12);
    h.Run(0.7);
    SortFrom(h, 1);
    h.Run(1.5);
    auto& m = *game::InstantiateToPos::MyInstance();
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(ItemsIn(h, n), 1) << "slot " << n;
    EXPECT_EQ(m.ArrayItemNr(), 4);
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
            for (int n = 1; n <= 3 && !slot; ++n)
                if (ItemIn(h, n)) slot = n;
            ASSERT_NE(slot, 0) << c.pictures << " pictures: no item after " << sorted << " drops";
            SortFrom(h, slot);
            EXPECT_EQ(h.Traced("active", kConfettiShown), sorted == c.pictures - 1)
                << c.pictures << " pictures, after " << sorted + 1 << " drops";
            h.Run(0.7);
        }
        EXPECT_EQ(h.Count("clone"), size_t(c.pictures));
        EXPECT_EQ(h.Count("fill"), size_t(c.pictures));
        EXPECT_EQ(h.Count("active", kConfettiShown), 1u);
        EXPECT_FALSE(h.Traced("clouds"));
        EXPECT_TRUE(h.Errors().empty()) << h.Errors().front();
        const int64_t confetti = h.Frames("active", kConfettiShown).back();
        h.Run(6.0);
        ASSERT_EQ(h.Count("scene", {{"index", 0}}), 1u) << c.pictures;
        EXPECT_EQ(h.Frames("scene", {{"index", 0}}).back(), confetti + 360) << c.pictures;
        EXPECT_EQ(h.Count("sound"), size_t(c.pictures)) << "only the correct-drop sounds";
    }
}
