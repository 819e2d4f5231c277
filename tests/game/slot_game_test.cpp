// The slot game end to end: deal timing, drops judged at the box bounds, the
// slot and container flags, refills, wrong drops sliding home, completion,
// and the short pools that used to read past the end of the pool.
#include "game/shared/carry.h"
#include "game/sorting/drag_common.h"
#include "game/sorting/manager_pos.h"
#include "game/sorting/sorting_pictures.h"
#include "harness.h"

#include <cmath>

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

constexpr int kFull = 1, kPool3 = 2, kPool4 = 3, kPool2 = 4; // fixture scene indexes

sp::SceneObject* ItemIn(Harness& h, const std::string& slot) {
    sp::SceneObject* s = h.engine->Find(slot);
    for (sp::SceneObject* c : s->children())
        if (!c->destroyed() && c->GetComponent<game::FingersTouchPos>()) return c;
    return nullptr;
}

sp::SceneObject* Container(Harness& h, int n) {
    return h.engine->FindWithTag(game::ContainerTag(n));
}

/// Drags the item of `slot` so that it ends `offset` world units from container `n`.
void DropOn(Harness& h, const std::string& slot, int n, sp::Vec2 offsetWorld = {0, 0}) {
    sp::SceneObject* item = ItemIn(h, slot);
    ASSERT_NE(item, nullptr) << slot;
    sp::Vec3 target = Container(h, n)->transform.position() + sp::Vec3{offsetWorld.x, offsetWorld.y, 0};
    h.Drag(h.ScreenOf(*item), h.ScreenOf(target));
}

int OwnContainer(Harness& h, const std::string& slot) {
    return ItemIn(h, slot)->GetComponent<game::FingersTouchPos>()->DropNR();
}

using testing_support::kConfettiShown;
/// A sound of the scene's sound table (the AudioManager's), by number.
nlohmann::json Sound(int nr) {
    nlohmann::json fields = testing_support::SoundNr(nr);
    fields["object"] = "AudioManager";
    return fields;
}

} // namespace

TEST(SlotGame, SlotsFillOneSecondAfterStartThenHalfASecondApart) {
    Harness h(FixtureRoot("slot"));
    h.Load(kFull);
    h.Run(2.5);
    h.ExpectSlotsDealtAt({60, 90, 120}, 2);
    auto* m = game::ManagerPos::MyInstance();
    EXPECT_FALSE(m->StartUp());
    EXPECT_EQ(m->ArrayItemNr(), 3);
    EXPECT_TRUE(m->Pos1Full() && m->Pos2Full() && m->Pos3Full());
}

TEST(SlotGame, BoxDropBoundsAreInclusive) {
    struct Case {
        float dx, dy;
        bool correct;
    } cases[] = {
        {13, 13, true}, {-13, -13, true}, {13.01f, 0, false}, {0, 13.01f, false}, {0, -13.01f, false}};
    for (auto c : cases)
        EXPECT_EQ(game::BoxDrop({100 + c.dx, 50 + c.dy, 3}, {100, 50, 0}, 13, 13), c.correct)
            << c.dx << "," << c.dy;
}

TEST(SlotGame, DropJustInsideAndJustOutsideTheBoxThroughRealTouches) {
    // 12.5 units right and above is sorted; 13.5 to the right is not.
    for (auto [offset, sorted] : {std::pair{sp::Vec2{12.5f, 12.5f}, true}, {sp::Vec2{13.5f, 0}, false}}) {
        Harness h(FixtureRoot("slot"));
        h.Load(kFull);
        h.Run(2.2);
        int n = OwnContainer(h, "POS1");
        DropOn(h, "POS1", n, offset);
        EXPECT_EQ(h.Traced("sound", Sound(0)), sorted);
        EXPECT_EQ(h.Traced("sound", Sound(1)), !sorted);
    }
}

TEST(SlotGame, CorrectDropRaisesTheSlotsFlagShowsThePictureAndRefillsHalfASecondLater) {
    // The slot-2 item goes into its own container, whichever that is; the flag
    // raised is container 2's (the slot's), and slot 2 is dealt the 4th picture.
    Harness h(FixtureRoot("slot"), 3);
    h.Load(kFull);
    h.Run(2.2);
    auto* m = game::ManagerPos::MyInstance();
    auto* pool = h.engine->FindObjectOfType<game::RandomItemInstatiater>();
    std::string nextPicture = pool->popUpObjects[3]->GetComponent<sp::SpriteRenderer>()->spriteName();
    sp::SceneObject* item = ItemIn(h, "POS2");
    std::string shown = item->GetComponent<sp::SpriteRenderer>()->spriteName();
    int own = OwnContainer(h, "POS2");
    DropOn(h, "POS2", own);
    int64_t dropFrame = h.engine->frame() - 1;

    EXPECT_FALSE(m->Pos2Full());
    EXPECT_TRUE(m->SettingPos(2));
    EXPECT_EQ(h.engine->Find(shown + "_shown") != nullptr, true) << "container picture shown";
    EXPECT_TRUE(h.Traced("fill"));
    EXPECT_TRUE(h.Traced("panda", {{"call", "PlayRandomAnim"}}));
    EXPECT_EQ(ItemIn(h, "POS2"), nullptr) << "the sorted item is gone after its frame";

    h.RunUntilFrame(dropFrame + 30);
    auto triggers = h.Events("trigger");
    ASSERT_FALSE(triggers.empty());
    EXPECT_EQ(triggers.back()["frame"], dropFrame + 30);
    EXPECT_EQ(triggers.back()["object"], "POS2");
    ASSERT_NE(ItemIn(h, "POS2"), nullptr);
    EXPECT_EQ(ItemIn(h, "POS2")->GetComponent<sp::SpriteRenderer>()->spriteName(), nextPicture);
    EXPECT_FALSE(m->dpS[1]->IsFull()) << "the flag is cleared when the deal starts";
}

TEST(SlotGame, WrongDropPlaysSoundOneAndSlidesHomeTwoUnitsPerFrame) {
    Harness h(FixtureRoot("slot"));
    h.Load(kFull);
    h.Run(2.2);
    sp::SceneObject* item = ItemIn(h, "POS1");
    sp::Vec3 home = item->transform.position();
    int wrong = OwnContainer(h, "POS1") % 3 + 1;
    DropOn(h, "POS1", wrong);
    EXPECT_TRUE(h.Traced("sound", Sound(1)));
    EXPECT_TRUE(h.Traced("panda", {{"call", "PlayNo"}}));
    auto* handler = item->GetComponent<game::FingersTouchPos>();
    EXPECT_TRUE(handler->enableTransform);
    float before = (item->transform.position() - home).Magnitude();
    h.Tick();
    float after = (item->transform.position() - home).Magnitude();
    EXPECT_NEAR(before - after, 2.0f, 1e-3f);
    h.Run(2);
    EXPECT_FALSE(handler->enableTransform);
    EXPECT_EQ(item->transform.position(), home);
    EXPECT_EQ(item->transform.localScale, (sp::Vec3{1, 1, 1})) << "drag scale undone";
}

TEST(SlotGame, APanThatBeginsBesideTheItemDoesNotMoveIt) {
    Harness h(FixtureRoot("slot"));
    h.Load(kFull);
    h.Run(2.2);
    sp::SceneObject* item = ItemIn(h, "POS1");
    sp::Vec3 before = item->transform.position();
    sp::Vec2 beside = h.ScreenOf(before) + sp::Vec2{0, 100}; // 11 units below the 16-unit item
    h.Drag(beside, h.ScreenOf(*Container(h, 1)));
    EXPECT_EQ(item->transform.position(), before);
    EXPECT_FALSE(h.Traced("sound", Sound(1)));
}

TEST(SlotGame, ASlipTapOrACancelledTouchIsNoDrop) {
    using K = sp::FingerEvent::Kind;
    struct Case {
        const char* what;
        std::vector<std::pair<K, sp::Vec2>> steps; // finger events, one a frame, relative to the item
        bool tapThenTap;                           // the carry on (the default) or switched off
    } cases[] = {
        {"a tap that slips by half a millimetre, tap then tap off",
         {{K::Down, {0, 0}}, {K::Move, {8, 3}}, {K::Up, {8, 3}}},
         false},
        // With tap then tap the slip tap picks the picture up, and a tap on it puts it down.
        {"a tap that slips by half a millimetre, then a tap on the held picture",
         {{K::Down, {0, 0}}, {K::Move, {8, 3}}, {K::Up, {8, 3}}, {K::Down, {0, 0}}, {K::Up, {0, 0}}},
         true},
        {"a drag the system cancels",
         {{K::Down, {0, 0}}, {K::Move, {60, 0}}, {K::Move, {300, 200}}, {K::Cancel, {300, 200}}},
         true},
    };
    for (const Case& c : cases) {
        Harness h(FixtureRoot("slot"));
        game::Carry* carry = game::Carry::Of(*h.engine);
        ASSERT_NE(carry, nullptr);
        carry->enabled = c.tapThenTap;
        h.Load(kFull);
        h.Run(2.2);
        sp::SceneObject* item = ItemIn(h, "POS1");
        const sp::Vec3 home = item->transform.position();
        const size_t before = h.traced.size();
        for (auto& [kind, offset] : c.steps)
            h.Tick(Harness::Finger(kind, h.ScreenOf(home) + offset));
        h.Run(2);
        const std::vector<nlohmann::json> after(h.traced.begin() + long(before), h.traced.end());
        EXPECT_TRUE(Harness::Select(after, "sound", Sound(1)).empty()) << c.what << ": no wrong-drop sound";
        EXPECT_TRUE(Harness::Select(after, "sound", Sound(0)).empty()) << c.what << ": no correct-drop sound";
        EXPECT_TRUE(Harness::Select(after, "panda").empty()) << c.what << ": the panda does nothing";
        EXPECT_TRUE(Harness::Select(after, "fill").empty()) << c.what << ": the bar does not move";
        EXPECT_EQ(carry->Held(), nullptr) << c.what;
        EXPECT_EQ(item->transform.position(), home) << c.what;
        EXPECT_EQ(item->transform.localScale, (sp::Vec3{1, 1, 1})) << c.what;
    }
}

TEST(SlotGame, TheItemStaysUnderTheFingerAndAFlickIsJudgedWhereTheFingerLifts) {
    Harness h(FixtureRoot("slot"));
    h.Load(kFull);
    h.Run(2.2);
    sp::SceneObject* item = ItemIn(h, "POS1");
    const sp::Vec2 grab = h.ScreenOf(*item) + sp::Vec2{10, -12}; // off the centre: the offset is kept
    const sp::Vec2 offset = h.ScreenOf(*item) - grab;
    const sp::Vec2 basket = h.ScreenOf(*Container(h, OwnContainer(h, "POS1")));
    h.Tick(Harness::Finger(sp::FingerEvent::Down, grab));
    // 32-pixel moves: the first stays under the 2 mm threshold (33 pixels on the phone) and
    // leaves the item in place; from the second the item's centre keeps its place
    // relative to the finger, with none of the way that began the drag lost.
    for (int i = 1; i <= 5; ++i) {
        sp::Vec2 finger = grab + sp::Vec2{32.0f * float(i), 0};
        h.Tick(Harness::Finger(sp::FingerEvent::Move, finger));
        sp::Vec2 d = h.ScreenOf(*item) - (i == 1 ? grab + offset : finger + offset);
        EXPECT_LT(std::hypot(d.x, d.y), 1.0f) << "move " << i;
    }
    // A flick: two long moves, the last in the frame of the lift, ending with the item over its basket.
    sp::Vec2 last = basket - offset;
    sp::InputFrame flick;
    flick.fingers.push_back({sp::FingerEvent::Move, 0, grab + (last - grab) * 0.5f});
    h.Tick(flick);
    flick.fingers = {{sp::FingerEvent::Move, 0, last}, {sp::FingerEvent::Up, 0, last}};
    h.Tick(flick);
    EXPECT_TRUE(h.Traced("sound", Sound(0))) << "judged where the finger left the glass";
}

TEST(SlotGame, FullGameCompletesOnTheThirdFlagAndLoadsSceneZeroSixSecondsLater) {
    Harness h(FixtureRoot("slot"), 11);
    h.Load(kFull);
    h.Run(2.2);
    auto* m = game::ManagerPos::MyInstance();
    for (int sorted = 0; sorted < 12; ++sorted) {
        std::string slot;
        for (const char* s : {"POS1", "POS2", "POS3"})
            if (ItemIn(h, s)) slot = s;
        ASSERT_FALSE(slot.empty()) << "no item after " << sorted << " drops";
        DropOn(h, slot, OwnContainer(h, slot));
        if (sorted == 10) {
            EXPECT_FALSE(h.engine->Find("ConfettiWindow")) << "two of the last three sorted: not yet";
        }
        h.Run(0.6);
        if (sorted < 11) {
            EXPECT_EQ(h.engine->activeSceneIndex(), kFull);
        }
    }
    (void)m;
    const auto confetti = h.Frames("active", kConfettiShown);
    ASSERT_EQ(confetti.size(), 1u);
    EXPECT_TRUE(h.Traced("clouds", {{"value", true}}));
    EXPECT_TRUE(h.Traced("active", {{"object", "Music"}, {"value", false}}));
    EXPECT_TRUE(h.Traced("sound", Sound(6)));
    h.Run(6);
    auto scenes = h.Events("scene");
    EXPECT_EQ(scenes.back()["frame"], confetti[0] + 360);
    EXPECT_EQ(scenes.back()["index"], 0);
}

TEST(SlotGame, PoolOfThreeCompletesOnTheThirdDrop) {
    Harness h(FixtureRoot("slot"));
    h.Load(kPool3);
    h.Run(2.2);
    for (const char* s : {"POS3", "POS1", "POS2"})
        DropOn(h, s, OwnContainer(h, s));
    EXPECT_TRUE(h.Traced("active", kConfettiShown));
}

TEST(SlotGame, TwoDropsWithinHalfASecondOnTheLastPictureDealOnceAndStillComplete) {
    // Pool of four: after the initial chain one picture is left. Two quick drops
    // start two deals; the first takes the picture, the second finds none and
    // leaves its slot empty with the flag raised.
    Harness h(FixtureRoot("slot"));
    h.Load(kPool4);
    h.Run(2.2);
    DropOn(h, "POS1", OwnContainer(h, "POS1"));
    DropOn(h, "POS2", OwnContainer(h, "POS2"));
    h.Run(1.0);
    auto* m = game::ManagerPos::MyInstance();
    EXPECT_EQ(m->ArrayItemNr(), 4);
    EXPECT_TRUE(ItemIn(h, "POS1"));
    EXPECT_FALSE(ItemIn(h, "POS2"));
    EXPECT_TRUE(m->dpS[1]->IsFull());
    EXPECT_FALSE(m->SettingPos(2));
    DropOn(h, "POS3", OwnContainer(h, "POS3"));
    EXPECT_FALSE(h.Traced("active", kConfettiShown));
    DropOn(h, "POS1", OwnContainer(h, "POS1"));
    EXPECT_TRUE(h.Traced("active", kConfettiShown));
}

TEST(SlotGame, PoolOfTwoLeavesTheThirdSlotEmptyAndCompletes) {
    Harness h(FixtureRoot("slot"));
    h.Load(kPool2);
    h.Run(2.2);
    EXPECT_FALSE(ItemIn(h, "POS3"));
    EXPECT_FALSE(game::ManagerPos::MyInstance()->StartUp());
    DropOn(h, "POS1", OwnContainer(h, "POS1"));
    DropOn(h, "POS2", OwnContainer(h, "POS2"));
    EXPECT_TRUE(h.Traced("active", kConfettiShown));
}

TEST(SlotGame, ReturnToMainDuringTheWaitLoadsSceneZeroAtOnceAndSetsTheClouds) {
    Harness h(FixtureRoot("slot"));
    h.Load(kPool3);
    h.Run(2.2);
    for (const char* s : {"POS1", "POS2", "POS3"})
        DropOn(h, s, OwnContainer(h, s));
    h.Run(1);
    h.engine->CallOperation(*game::ManagerPos::MyInstance(), "ReturnToMain");
    h.Tick();
    EXPECT_EQ(h.engine->activeSceneIndex(), 0);
    h.Run(7);
    EXPECT_EQ(h.Lines("scene").size(), 2u) << "the abandoned wait never loads a second time";
}
