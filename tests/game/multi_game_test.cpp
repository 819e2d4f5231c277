// The multi-container game end to end on small scenes: deal timing, the
// first-empty-slot rule, completion by the containers alone, the drop box
// at its bounds, the two drag handlers' differences, short pools and the
// refusal of a pool with two pictures of one container.
#include "game/sorting/manager_multi.h"
#include "game/sorting/pointer_starter.h"
#include "game/sorting/sorting_pictures.h"
#include "harness.h"

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

// Fixture scene indexes.
constexpr int kPool10 = 1, kPool2 = 2, kPool4 = 3, kSharedNumber = 4, kPointerTwin = 5;

// Passes over children marked destroyed, so a slot whose picture was just sorted reads as empty,
// even if the old object still hangs there.
sp::SceneObject* ItemIn(Harness& h, int slot) {
    sp::SceneObject* s = h.engine->Find("POS" + std::to_string(slot));
    for (sp::SceneObject* c : s->children())
        if (!c->destroyed()) return c;
    return nullptr;
}

// An item carries either the gesture handler or the pointer twin, depending on the scene. Asking
// for both in turn lets the other helpers serve both kinds.
int OwnContainer(sp::SceneObject& item) {
    if (auto* g = item.GetComponent<game::FingersTouchMulti>()) return g->DropNR();
    return item.GetComponent<game::SpriteTouchMulti>()->DropNR();
}

sp::Vec3 ContainerPos(Harness& h, int n) {
    return h.engine->FindWithTag(game::ContainerTag(n))->transform.position();
}

/// Drags the item of `slot` so that it is released `offset` world units from container `n`.
void DropOn(Harness& h, int slot, int n, sp::Vec2 offsetWorld = {0, 0}) {
    sp::SceneObject* item = ItemIn(h, slot);
    // Ends this helper only; the calling test continues.
    ASSERT_NE(item, nullptr) << "slot " << slot;
    sp::Vec3 target = ContainerPos(h, n) + sp::Vec3{offsetWorld.x, offsetWorld.y, 0};
    h.Drag(h.ScreenOf(*item), h.ScreenOf(target));
}

// Looks up the item's number before DropOn checks for null, so the slot must be filled. Tests that
// cannot know this search for a filled slot first.
void SortFrom(Harness& h, int slot) {
    DropOn(h, slot, OwnContainer(*ItemIn(h, slot)));
}

using testing_support::kConfettiShown;
nlohmann::json Sound(int nr, const std::string& call = "PlayOneShotSound") {
    return testing_support::SoundNr(nr, call);
}

// Asks for the instance at each call instead of keeping it, since every harness and scene load
// brings its own manager.
game::ManagerMulti& Manager() {
    return *game::ManagerMulti::MyInstance();
}

} // namespace

TEST(MultiGame, SlotsFillAtOnePointOneOnePointSevenAndTwoPointThreeSeconds) {
    Harness h(FixtureRoot("multi"));
    h.Load(kPool10);
    h.Run(2.5);
    // At 60 frames a second 1.1 s, 1.7 s and 2.3 s are frames 66, 102 and 138, each 0.6 s or 36
    // frames after the one before. The last argument is the number of the sound played with each
    // deal.
    h.ExpectSlotsDealtAt({66, 102, 138}, 8);
    EXPECT_FALSE(Manager().StartUp());
    EXPECT_EQ(Manager().ArrayItemNr(), 3);
}

TEST(MultiGame, ACorrectDropRefillsTheFirstEmptySlotAndADropInItsWaitComesNext) {
    // Drops made one right after the other (each well inside the 0.6 s wait),
    // then time to let the deals land: a drop made while the first empty
    // slot's deal waits is refilled once that deal is made, 0.6 s later.
    struct Case {
        const char* what;
        std::vector<int> dropsFrom;
        std::array<bool, 3> fullAfter;
        int dealt;
        int lastDealWithin; ///< frames after the first drop
    } cases[] = {
        {"slot 2 alone is refilled", {2}, {true, true, true}, 4, 36},
        {"slot 2 then slot 3: slot 3 once slot 2's deal is made", {2, 3}, {true, true, true}, 5, 72},
        {"slot 1 waiting: the drop from slot 2 is refilled after slot 1", {1, 2}, {true, true, true}, 5, 72},
    };
    for (const Case& c : cases) {
        Harness h(FixtureRoot("multi"), 5);
        h.Load(kPool10);
        // 2.4 s are 144 frames, just past the third deal at 138, so all slots are full before the
        // first drop.
        h.Run(2.4);
        const int64_t firstDrop = h.engine->frame();
        for (int slot : c.dropsFrom)
            SortFrom(h, slot);
        // 90 frames cover the longest case, two waits of 36 frames one after the other.
        h.Run(1.5);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(Manager().PosFull(n), c.fullAfter[size_t(n - 1)]) << c.what << ": slot " << n;
        // The count includes the three opening deals, so one drop gives 4 and two drops give 5.
        EXPECT_EQ(Manager().ArrayItemNr(), c.dealt) << c.what;
        EXPECT_EQ(h.Count("sound", Sound(8)), size_t(c.dealt)) << c.what;
        // firstDrop is read before the drag begins, and the 13 leaves room for the frames of that
        // drag. The last trigger stands for the last deal: 36 frames later for one refill, 72 for
        // two in a row.
        EXPECT_LE(h.Frames("trigger").back(), firstDrop + 13 + c.lastDealWithin) << c.what;
    }
    // Quick drops from slots 2 and 3 leave no slot empty for good: every later
    // drop is refilled and all three slots hold pictures again.
    Harness h(FixtureRoot("multi"), 5);
    h.Load(kPool10);
    h.Run(2.4);
    SortFrom(h, 2);
    SortFrom(h, 3);
    h.Run(1.5);
    for (int i = 0; i < 4; ++i) {
        // Visits slots 1, 2, 3 and 1 again. With three opening deals and two refills behind them,
        // these four make nine deals out of ten, so an empty slot could not be blamed on a used-up
        // pool.
        SortFrom(h, i % 3 + 1);
        // 42 frames, a little more than the 36 of a refill.
        h.Run(0.7);
        for (int n = 1; n <= 3; ++n)
            EXPECT_TRUE(Manager().PosFull(n)) << "slot " << n << " after drop " << i + 1;
    }
}

TEST(MultiGame, AfterTheTenthDealNothingIsDealtAndTheLastFillCompletes) {
    Harness h(FixtureRoot("multi"), 9);
    h.Load(kPool10);
    h.Run(2.4);
    for (int sorted = 0; sorted < 10; ++sorted) {
        int slot = 0;
        // Takes the lowest filled slot. Near the end slots stay empty for good, so a fixed slot
        // number would fail here.
        for (int n = 1; n <= 3 && !slot; ++n)
            if (ItemIn(h, n)) slot = n;
        ASSERT_NE(slot, 0) << "no item after " << sorted << " drops";
        SortFrom(h, slot);
        const bool confetti = h.Traced("active", kConfettiShown);
        // Checked after every drop, not just the last, so confetti that comes too early fails at
        // the drop that caused it.
        EXPECT_EQ(confetti, sorted == 9) << "after " << sorted + 1 << " drops";
        if (sorted == 9) {
            EXPECT_EQ(h.Frames("active", kConfettiShown).back(), h.engine->frame() - 1)
                << "confetti in the frame of the drop";
            // Leaves before the wait below, which keeps the engine one frame past the completing
            // drop.
            break;
        }
        h.Run(0.7);
    }
    EXPECT_EQ(Manager().ArrayItemNr(), 10);
    EXPECT_EQ(h.Count("clone"), 10u);
    for (int n = 1; n <= 10; ++n) {
        // The manager's array counts from 0, while the tags and the Filled objects count from 1.
        EXPECT_TRUE(Manager().dpS[size_t(n - 1)]->IsFull()) << n;
        EXPECT_TRUE(h.engine->Find("Filled" + std::to_string(n))->activeSelf()) << n;
        EXPECT_FALSE(
            h.engine->FindWithTag(game::ContainerTag(n))->GetComponent<sp::SpriteRenderer>()->enabled())
            << "the empty picture of container " << n << " is hidden";
    }
    const int64_t confettiFrame = h.Frames("active", kConfettiShown).back();
    EXPECT_TRUE(h.Traced("panda", {{"call", "PlayCompleteGame"}}));
    EXPECT_TRUE(h.Traced("clouds", {{"value", true}}));
    EXPECT_TRUE(h.Traced("active", {{"object", "Music"}, {"value", false}}));
    EXPECT_TRUE(h.Traced("sound", Sound(6)));
    // 5.1 s are 306 frames, enough to pass the load expected 300 frames after the confetti.
    h.Run(5.1);
    auto scenes = h.Events("scene");
    EXPECT_EQ(scenes.back()["frame"], confettiFrame + 300);
    EXPECT_EQ(scenes.back()["index"], 0);
}

TEST(MultiGame, TheDropBoxIsTheAuthoredToleranceOnEachAxisBoundsIncluded) {
    // distanceToDropPoint is 6 in the fixture (54 px at 9 px per unit).
    struct Case {
        sp::Vec2 offset;
        bool correct;
    } cases[] = {{{6, 0}, true},      {{0, 6}, true},       {{-6, -6}, true},
                 {{6.25f, 0}, false}, {{0, -6.25f}, false}, {{-6.25f, 6}, false}};
    // Six units are 54 pixels, so the bound falls on a whole pixel and can be hit exactly, even on
    // both axes at once. The last case has y right on the bound, but x at -6.25 still makes the
    // drop wrong.
    for (const Case& c : cases) {
        Harness h(FixtureRoot("multi"));
        h.Load(kPool10);
        h.Run(2.4);
        sp::SceneObject* item = ItemIn(h, 1);
        DropOn(h, 1, OwnContainer(*item), c.offset);
        // Each case has its own harness, so the trace holds no sound of an earlier drop and a
        // plain yes or no is enough.
        EXPECT_EQ(h.Traced("sound", Sound(0)), c.correct) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(h.Traced("sound", Sound(1)), !c.correct) << c.offset.x << "," << c.offset.y;
    }
}

TEST(MultiGame, TheTwinsDifferAsTheirFeedbackSays) {
    // The same drop four units beside the item's own container, then a wrong
    // drop far away, for the gesture handler and for its pointer twin.
    struct Case {
        const char* handler;
        int scene;
        bool correctAtFourUnits; // authored 6 for the gesture, fixed 2.5 for the pointer
        const char* soundCall;
        float slideStepPerFrame;
        bool hintKnowsTheItem;
    } cases[] = {
        {"FingersTouchMulti", kPool10, true, "PlayOneShotSound", 1.0f, true},
        {"SpriteTouchMulti", kPointerTwin, false, "PlaySound", 2.0f, false},
    };
    for (const Case& c : cases) {
        Harness h(FixtureRoot("multi"), 2);
        h.Load(c.scene);
        h.Run(2.4);
        sp::SceneObject* item = ItemIn(h, 1);
        const int own = OwnContainer(*item);
        EXPECT_GE(own, 1) << c.handler << " was handed its container number";
        // The hint keeps a reference to the item in slot 1. The gesture items are registered there
        // when dealt, the pointer twin's are not.
        EXPECT_EQ(game::PointerStarter::MyInstance()->PosChild1.get() == item, c.hintKnowsTheItem)
            << c.handler;

        // Four units lie inside the gesture's 6 and outside the pointer's 2.5, so the same drop is
        // right for one and wrong for the other.
        DropOn(h, 1, own, {4, 0});
        EXPECT_TRUE(h.Traced("sound", Sound(c.correctAtFourUnits ? 0 : 1, c.soundCall))) << c.handler;
        if (!c.correctAtFourUnits) {
            // The refused item must be home again before it is dragged a second time. Two seconds
            // allow 240 units at 2 per frame.
            h.Run(2);
            DropOn(h, 1, own);
            EXPECT_TRUE(h.Traced("sound", Sound(0, c.soundCall))) << c.handler << ": right on the container";
        }
        EXPECT_EQ(h.Traced("clone", {{"object", "Sparkle(Clone)"}}), c.scene == kPointerTwin)
            << c.handler << ": effects";

        // By now both handlers have had one correct drop, so slot 1 is being refilled. 60 frames
        // cover the 36 of the wait, and the item has to be looked up anew because the old one was
        // sorted.
        h.Run(1.0);
        item = ItemIn(h, 1);
        ASSERT_NE(item, nullptr);
        const sp::Vec3 home = item->transform.position();
        // n % 10 + 1 gives the next container, with 10 going back to 1, so it is never the item's
        // own.
        DropOn(h, 1, OwnContainer(*item) % 10 + 1);
        EXPECT_TRUE(h.Traced("panda", {{"call", "PlayNo"}})) << c.handler;
        const float before = (item->transform.position() - home).Magnitude();
        h.Tick();
        const float after = (item->transform.position() - home).Magnitude();
        EXPECT_NEAR(before - after, c.slideStepPerFrame, 1e-3f) << c.handler;
        h.Run(3);
        EXPECT_EQ(item->transform.position(), home) << c.handler;
    }
}

TEST(MultiGame, AShortPoolIsDealtToItsEndAndCompletesWithTheContainersItNames) {
    struct Case {
        int scene;
        int poolSize;
    } cases[] = {{kPool2, 2}, {kPool4, 4}};
    for (const Case& c : cases) {
        Harness h(FixtureRoot("multi"), 4);
        h.Load(c.scene);
        h.Run(2.4);
        for (int sorted = 0; sorted < c.poolSize; ++sorted) {
            // Runs before each drop, the last one included, so completion must not come while a
            // picture is still unsorted.
            EXPECT_FALSE(h.Traced("active", kConfettiShown)) << c.poolSize << "/" << sorted;
            int slot = 0;
            // A pool of two fills fewer than the three slots, so the test looks for a slot that
            // holds something.
            for (int n = 1; n <= 3 && !slot; ++n)
                if (ItemIn(h, n)) slot = n;
            ASSERT_NE(slot, 0) << "pool of " << c.poolSize << ": no item after " << sorted << " drops";
            SortFrom(h, slot);
            h.Run(0.7);
        }
        EXPECT_EQ(Manager().ArrayItemNr(), c.poolSize);
        EXPECT_EQ(h.Count("clone"), size_t(c.poolSize));
        EXPECT_TRUE(h.Traced("active", kConfettiShown)) << "pool of " << c.poolSize;
    }
}

TEST(MultiGame, APoolWithTwoPicturesOfOneContainerIsRefusedWhenTheSceneLoads) {
    Harness h(FixtureRoot("multi"));
    h.Load(kPool10);
    std::string err;
    EXPECT_FALSE(h.engine->LoadSceneNow(kSharedNumber, &err));
    // The message must name the scene file, the pool and both pictures, so whoever edits the scene
    // can find the clash without debugging.
    EXPECT_NE(err.find("multi-shared-number.json"), std::string::npos) << err;
    EXPECT_NE(err.find("pool of ManagerMulti"), std::string::npos) << err;
    EXPECT_NE(err.find("'Pool_2' and 'Pool_3' both belong to container 3"), std::string::npos) << err;
    // A refused scene must not tear down the one in play, so the old index remains.
    EXPECT_EQ(h.engine->activeSceneIndex(), kPool10) << "the running scene stays";
}
