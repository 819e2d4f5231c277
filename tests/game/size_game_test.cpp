// The size game end to end on a small fixture: each picture dealt small,
// medium and large in a random order, the next picture only once all three
// containers are full, each axis judged against its own tolerance, what a
// correct drop shows, completion with no panda, the pointer twin, and the
// farmyard's animations starting with the scene.
#include "game/sorting/manager_different_sizes.h"
#include "game/sorting/sorting_pictures.h"
#include "harness.h"

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

// Indexes into the "sizes" fixture's scene list, handed to Load; index 0 is the scene a finished
// game returns to.
constexpr int kPool4 = 1, kPool0 = 2, kPointerTwin = 3, kFarm = 4, kFarmStill = 5; // fixture scenes
// SizeOfScale compares these with ==, so they must stay the same float literals the game uses; a
// value that differs in the last bit counts as no size.
constexpr float kSmall = 0.6f, kMedium = 0.8f, kLarge = 0.95f; // the code's defaults (the fixture sets none)

// The constructor loads the scene but does not advance to the deal. Most tests therefore call
// Run(2.1) first: 126 frames at 60 a second, just past the third item's deal at frame 120.
struct SizeGame : Harness {
    explicit SizeGame(int scene = kPool4, uint32_t seed = 1) : Harness(FixtureRoot("sizes"), seed) {
        Load(scene);
    }
    // Null means the slot is empty. Destroyed children are skipped so that a sorted item no longer
    // counts, and either touch handler marks a child as a dealt item, which lets the pointer scene
    // share this lookup.
    sp::SceneObject* ItemIn(int slot) const {
        for (sp::SceneObject* c : engine->Find("POS" + std::to_string(slot))->children())
            if (!c->destroyed() &&
                (c->GetComponent<game::FingersTouchDefault>() || c->GetComponent<game::SpriteTouchDefault>()))
                return c;
        return nullptr;
    }
    // 0 for an empty slot. It reads only FingersTouchDefault, so the pointer scene's test must ask
    // SpriteTouchDefault for the number itself.
    int SizeIn(int slot) const {
        sp::SceneObject* item = ItemIn(slot);
        return item ? item->GetComponent<game::FingersTouchDefault>()->DropNr() : 0;
    }
    /// The slot holding the item of `size`, or 0.
    int SlotOfSize(int size) const {
        for (int slot = 1; slot <= 3; ++slot)
            if (SizeIn(slot) == size) return slot;
        return 0;
    }
    sp::SceneObject* Container(int n) const { return engine->FindWithTag(game::ContainerTag(n)); }
    /// Drags the item of `slot` so that it ends `offsetWorld` from container `n`.
    void DropOn(int slot, int n, sp::Vec2 offsetWorld = {0, 0}) {
        sp::SceneObject* item = ItemIn(slot);
        // A fatal assertion leaves only this helper; the calling test goes on to its next line.
        ASSERT_NE(item, nullptr) << "slot " << slot;
        // The offset is added before the conversion to screen pixels, so it is in world units,
        // like the drop tolerances.
        sp::Vec3 target = Container(n)->transform.position() + sp::Vec3{offsetWorld.x, offsetWorld.y, 0};
        Drag(ScreenOf(*item), ScreenOf(target));
    }
    /// Sorts the item of every slot into its own container, slot 1 first.
    void SortAll() {
        // Empty slots are passed over, so this also works on a half-sorted set. The third drop
        // fills the last container, and the next picture's items follow 30, 60 and 90 frames
        // later; callers wait 1.6 seconds (96 frames) to have all three.
        for (int slot = 1; slot <= 3; ++slot)
            if (ItemIn(slot)) DropOn(slot, SizeIn(slot));
    }
};

// 0 stands for an unknown scale and can never equal a dealt size, which runs from 1 to 3.
int SizeOfScale(float s) {
    return s == kSmall ? 1 : s == kMedium ? 2 : s == kLarge ? 3 : 0;
}

} // namespace

TEST(SizeGame, TheFirstPictureIsDealtSmallMediumAndLargeOneSecondAfterStartThenHalfASecondApart) {
    SizeGame h;
    h.Run(2.1);
    auto sounds = h.Lines("sound"), triggers = h.Lines("trigger");
    ASSERT_EQ(sounds.size(), 3u);
    ASSERT_EQ(triggers.size(), 3u);
    // Pool entry 0 is the first one dealt, and all three items must carry its sprite.
    const std::string picture = h.engine->FindObjectOfType<game::RandomItemInstatiater>()
                                    ->popUpObjects[0]
                                    ->GetComponent<sp::SpriteRenderer>()
                                    ->spriteName();
    std::set<int> sizes;
    for (int slot = 1; slot <= 3; ++slot) {
        auto s = nlohmann::json::parse(sounds[size_t(slot - 1)]),
             t = nlohmann::json::parse(triggers[size_t(slot - 1)]);
        // Slot 1 is due at frame 60, slot 2 at 90 and slot 3 at 120.
        EXPECT_EQ(s["frame"], 30 + 30 * slot);
        EXPECT_EQ(s["call"], "PlayOneShotSound");
        EXPECT_EQ(s["nr"], 5);
        EXPECT_EQ(t["frame"], 30 + 30 * slot);
        EXPECT_EQ(t["object"], "POS" + std::to_string(slot));
        EXPECT_EQ(t["name"], "PosMove");
        sp::SceneObject* item = h.ItemIn(slot);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetComponent<sp::SpriteRenderer>()->spriteName(), picture);
        EXPECT_EQ(SizeOfScale(item->transform.localScale.x), h.SizeIn(slot))
            << "the size is the container number";
        sizes.insert(h.SizeIn(slot));
    }
    // Three inserts giving three distinct values rule out a repeated size, while the order stays
    // free because it is random.
    EXPECT_EQ(sizes, (std::set<int>{1, 2, 3}));
}

TEST(SizeGame, AllSixOrdersOfTheSizesOccurOverSeedsAndEverySetHoldsOneOfEach) {
    std::map<std::array<int, 3>, int> orders;
    // Two pictures for each of 30 seeds give 60 deals to find the 3! = 6 orders in. The seeds are
    // fixed, so the result does not vary between runs.
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SizeGame h(kPool4, seed);
        h.Run(2.1);
        for (int picture = 0; picture < 2; ++picture) {
            std::array<int, 3> order{h.SizeIn(1), h.SizeIn(2), h.SizeIn(3)};
            std::set<int> set(order.begin(), order.end());
            ASSERT_EQ(set, (std::set<int>{1, 2, 3})) << "seed " << seed << " picture " << picture;
            ++orders[order];
            h.SortAll();
            h.Run(1.6);
        }
    }
    EXPECT_EQ(orders.size(), 6u);
}

TEST(SizeGame, TheNextPictureComesOnlyOnceAllThreeContainersAreFullAndOnlyOnce) {
    SizeGame h;
    h.Run(2.1);
    auto* m = game::ManagerDifferentSizes::MyInstance();
    // A baseline taken after the first deal, so that any clone made after two drops shows as a
    // difference.
    const size_t clones = h.Lines("clone").size();
    h.DropOn(1, h.SizeIn(1));
    h.DropOn(2, h.SizeIn(2));
    h.Run(2);
    EXPECT_EQ(h.Lines("clone").size(), clones) << "two of three sorted: nothing dealt";
    EXPECT_EQ(m->ArrayItemNr(), 1);
    h.DropOn(3, h.SizeIn(3));
    // The counter already points at the next frame when the drag returns, so the frame that
    // handled the lift is one less.
    const int64_t third = h.engine->frame() - 1;
    EXPECT_FALSE(m->dpS1->IsFull() || m->dpS2->IsFull() || m->dpS3->IsFull())
        << "the flags are cleared in the frame that saw them all full";
    EXPECT_EQ(m->SizeArrayOrder().size(), 3u);
    h.Run(3);
    auto triggers = h.Lines("trigger");
    ASSERT_GE(triggers.size(), 6u);
    // Three triggers belong to the first picture and three to the second. The 3-second run is long
    // enough for a mistaken second deal to show up here.
    EXPECT_EQ(triggers.size(), 6u) << "one deal of three items, not two";
    // Index 2 + slot skips the first picture's three triggers: slots 1 to 3 read entries 3 to 5,
    // due 30, 60 and 90 frames after the third drop.
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(nlohmann::json::parse(triggers[size_t(2 + slot)])["frame"], third + 30 * slot);
    EXPECT_EQ(m->ArrayItemNr(), 2);
}

TEST(SizeGame, EachAxisIsJudgedAgainstItsOwnToleranceAtAndPastItsBound) {
    // The fixture's tolerances: 4 world units along x, 2 along y (36 and 18
    // pixels at 9 pixels per unit); one pixel past the bound is out.
    const float px = 1.0f / 9.0f;
    struct Case {
        sp::Vec2 offset;
        bool sorted;
    } cases[] = {
        {{4, 0}, true},       {{-4, 2}, true},      {{0, -2}, true},       {{3, 1.5f}, true},
        {{4 + px, 0}, false}, {{0, 2 + px}, false}, {{-4 - px, 0}, false}, {{2, -2 - px}, false},
    };
    // Each offset gets a fresh game, since a sorted drop uses up the item and would alter the
    // counts for the next case.
    for (const Case& c : cases) {
        SizeGame h;
        h.Run(2.1);
        h.DropOn(1, h.SizeIn(1), c.offset);
        EXPECT_EQ(h.Count("sound", {{"nr", 0}}), c.sorted ? 1u : 0u) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(h.Count("sound", {{"nr", 1}}), c.sorted ? 0u : 1u) << c.offset.x << "," << c.offset.y;
    }
}

TEST(SizeGame, AnItemOverAnotherSizesContainerIsAWrongDropAndSlidesHome) {
    SizeGame h;
    h.Run(2.1);
    sp::SceneObject* item = h.ItemIn(1);
    const sp::Vec3 home = item->transform.position();
    const sp::Vec3 scale = item->transform.localScale;
    // Maps 1 to 2, 2 to 3 and 3 to 1, so the target is a real container but never the item's own.
    h.DropOn(1, h.SizeIn(1) % 3 + 1);
    EXPECT_EQ(h.Count("sound", {{"call", "PlayOneShotSound"}, {"nr", 1}}), 1u);
    EXPECT_EQ(h.Count("panda", {{"call", "PlayNo"}}), 1u);
    auto* handler = item->GetComponent<game::FingersTouchDefault>();
    // While this flag is set the item is still sliding; it must clear once the item is back at its
    // start position.
    EXPECT_TRUE(handler->enableTransform);
    EXPECT_NEAR(item->transform.localScale.x, scale.x, 1e-6f) << "the drag scale is undone, the size kept";
    EXPECT_EQ(item->GetComponent<sp::SpriteRenderer>()->sortingOrder, 0);
    h.Run(2);
    EXPECT_FALSE(handler->enableTransform);
    EXPECT_EQ(item->transform.position(), home);
}

TEST(SizeGame, ACorrectDropShowsEveryChildNamedLikeThePictureAndTheContainersEffectEachTime) {
    SizeGame h;
    h.Run(2.1);
    int small = h.SlotOfSize(1);
    ASSERT_NE(small, 0);
    // Read before the drop, because the sorted item is gone from its slot afterwards.
    const std::string picture = h.ItemIn(small)->GetComponent<sp::SpriteRenderer>()->spriteName();
    h.DropOn(small, 1);
    std::vector<std::string> shown;
    for (sp::SceneObject* c : h.Container(1)->children())
        if (c->activeSelf()) shown.push_back(c->name);
    // The container holds two children named "a", and both must appear; any other picture has a
    // single match.
    EXPECT_EQ(shown, (std::vector<std::string>(picture == "a" ? 2 : 1, picture)))
        << "all matches, nothing else";
    EXPECT_TRUE(game::ManagerDifferentSizes::MyInstance()->Effects()[0]->activeSelf());
    EXPECT_EQ(h.Count("sound", {{"call", "PlayOneShotSound"}, {"nr", 0}}), 1u);
    EXPECT_EQ(h.Count("sound", {{"call", "PlayOneShotSound"}, {"nr", 2}}), 1u) << "both sounds, layered";
    EXPECT_EQ(h.Count("panda", {{"call", "PlayRandomAnim"}}), 1u);
    EXPECT_EQ(h.Count("fill"), 1u);
    EXPECT_TRUE(game::ManagerDifferentSizes::MyInstance()->dpS1->IsFull());

    // The effect switches itself off, so the next picture's small item shows it again.
    for (int slot = 1; slot <= 3; ++slot)
        if (h.ItemIn(slot)) h.DropOn(slot, h.SizeIn(slot));
    h.Run(0.5);
    EXPECT_FALSE(game::ManagerDifferentSizes::MyInstance()->Effects()[0]->activeSelf());
    h.Run(1.6);
    small = h.SlotOfSize(1);
    ASSERT_NE(small, 0) << "the next picture is dealt";
    h.DropOn(small, 1);
    // One activation for each small item sorted. The medium and large drops in between must not
    // have touched Effect1.
    EXPECT_EQ(h.Count("active", {{"object", "Effect1"}, {"value", true}}), 2u);
}

TEST(SizeGame, ThePoolSortedInAllSizesCompletesWithNoPandaAndSceneZeroLoadsSixSecondsLater) {
    SizeGame h;
    h.Run(2.1);
    for (int picture = 0; picture < 4; ++picture) {
        // Checked before each set is sorted, the fourth included, so confetti cannot come before
        // the last three drops.
        EXPECT_FALSE(h.Traced("active", {{"object", "ConfettiWindow"}, {"value", true}}))
            << "picture " << picture;
        h.SortAll();
        h.Run(1.6);
    }
    const int64_t confetti = h.LastFrameOf("active", {{"object", "ConfettiWindow"}, {"value", true}});
    ASSERT_GE(confetti, 0);
    EXPECT_EQ(h.LastFrameOf("active", {{"object", "Finished"}, {"value", true}}), confetti);
    EXPECT_TRUE(h.Traced("clouds", {{"value", true}}));
    EXPECT_TRUE(h.Traced("active", {{"object", "Music"}, {"value", false}}));
    EXPECT_EQ(h.Count("sound", {{"call", "PlayOneShotSound"}, {"nr", 6}}), 1u);
    // Four pictures in three sizes make twelve drops; a thirteenth cheer would come from
    // completion.
    EXPECT_EQ(h.Count("panda", {{"call", "PlayRandomAnim"}}), 12u)
        << "one cheer a drop, nothing at completion";
    EXPECT_EQ(h.Count("panda", {{"call", "PlayCompleteGame"}}), 0u);
    // Twelve drops of a pool of four fill the bar in steps of 1/12.
    auto fills = h.Events("fill");
    ASSERT_EQ(fills.size(), 12u);
    EXPECT_NEAR(fills[0]["value"].get<double>(), 1.0 / 12, 1e-5);
    EXPECT_NEAR(fills.back()["value"].get<double>(), 1.0, 1e-5);
    // The loop has already run 1.6 seconds past the last drop, so six more seconds are sure to
    // reach confetti + 360.
    h.Run(6);
    EXPECT_EQ(h.LastFrameOf("scene"), confetti + 360);
    EXPECT_EQ(h.engine->activeSceneIndex(), 0);
}

TEST(SizeGame, AnEmptyPoolCompletesHalfASecondAfterStartWithNothingDealt) {
    SizeGame h(kPool0);
    h.Run(0.6);
    EXPECT_EQ(h.LastFrameOf("active", {{"object", "ConfettiWindow"}, {"value", true}}), 30);
    EXPECT_TRUE(h.Lines("clone").empty());
}

TEST(SizeGame, ReturnToMainDuringTheWaitLoadsSceneZeroAtOnce) {
    SizeGame h(kPool0);
    // Completion came at frame 30, so the scene change is due at frame 390; one second in, the
    // wait is still running.
    h.Run(1);
    h.engine->CallOperation(*game::ManagerDifferentSizes::MyInstance(), "ReturnToMain");
    h.Tick();
    EXPECT_EQ(h.engine->activeSceneIndex(), 0);
    // 420 more frames go past frame 390, where an uncancelled wait would load scene 0 again. The
    // two expected scene lines are the initial load and the return.
    h.Run(7);
    EXPECT_EQ(h.Lines("scene").size(), 2u) << "the abandoned wait never loads a second time";
}

TEST(SpriteTouchDefault, TakesItsSizeFromTheDealAndSortsWithinFiveAndAHalfUnitsWithClipSounds) {
    SizeGame h(kPointerTwin);
    h.Run(2.1);
    sp::SceneObject* item = h.ItemIn(1);
    ASSERT_NE(item, nullptr);
    auto* twin = item->GetComponent<game::SpriteTouchDefault>();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(SizeOfScale(item->transform.localScale.x), twin->DropNr());
    // Five units beside its container is in; the fixture's gesture tolerance plays no part.
    const sp::Vec3 target = h.Container(twin->DropNr())->transform.position() + sp::Vec3{5, 5, 0};
    h.Drag(h.ScreenOf(*item), h.ScreenOf(target));
    EXPECT_EQ(h.Count("sound", {{"call", "PlaySound"}, {"nr", 0}}), 1u);
    EXPECT_EQ(h.Count("sound", {{"call", "PlaySound"}, {"nr", 2}}), 1u);
    EXPECT_EQ(h.Count("fill"), 1u);
    EXPECT_EQ(h.ItemIn(1), nullptr);
    // Six units beside is out: sound 1 as the clip, and home.
    sp::SceneObject* next = h.ItemIn(2);
    auto* twin2 = next->GetComponent<game::SpriteTouchDefault>();
    h.Drag(h.ScreenOf(*next),
           h.ScreenOf(h.Container(twin2->DropNr())->transform.position() + sp::Vec3{6, 0, 0}));
    EXPECT_EQ(h.Count("sound", {{"call", "PlaySound"}, {"nr", 1}}), 1u);
    EXPECT_TRUE(twin2->enableTransform);
}

TEST(SpecialScene6, EnablesItsThreeAnimatorsAtTheScenesStartSoTheyRunFromItsFirstFrame) {
    struct Case {
        int scene;
        bool running;
    } cases[] = {{kFarm, true}, {kFarmStill, false}};
    for (const Case& c : cases) {
        SizeGame h(c.scene);
        for (int i = 1; i <= 3; ++i) {
            auto* a = h.engine->Find("Anim" + std::to_string(i))->GetComponent<sp::Animator>();
            // Asserted before any Run, so the animators must already be on when loading ends. The
            // still scene is the control case, with all three off.
            EXPECT_EQ(a->enabled(), c.running) << "scene " << c.scene << " anim" << i;
        }
        h.Run(0.5);
        for (int i = 1; i <= 3; ++i) {
            sp::SceneObject* o = h.engine->Find("Anim" + std::to_string(i));
            // Half a turn over 30 frames averages 6 degrees a frame, so a tolerance of 0.001
            // leaves no room for a start even one frame late.
            EXPECT_NEAR(o->transform.localRotation, c.running ? 180.0f : 0.0f, 1e-3f)
                << "scene " << c.scene << " anim" << i << ": half a turn in half a second";
        }
    }
}
