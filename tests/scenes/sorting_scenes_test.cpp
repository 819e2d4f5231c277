// Scenes 2 to 6 from the project's own scene data: each loads, is
// finished by autoplay for twenty seeds, and shows what it is about while
// it plays (pictures at the containers, the fed animal munching); and in
// both multi-container games (scenes 2 and 10) quick sorting loses no deal.
#include "app/headless/runner.h"
#include "game/canvas/instantiate_to_pos_multiple_drop_points.h"
#include "game/sorting/manager_multi.h"
#include "harness.h"
#include "platform/core/autoplay.h"
#include "platform/ui/ui.h"

#include <sstream>

namespace {

struct SceneCase {
    int index;
    const char* name;
    const char* pictureName; ///< a part of every container picture's name
    size_t pictures;
    size_t munches; ///< "Activate" on the fed animal
};

const SceneCase kScenes[] = {
    {2, "AnimalHomes", "_with_", 10, 0},
    {4, "RoadWaterSky", "_shown", 12, 0},
    {5, "Feeding", "_shown", 12, 12},
    {3, "ToyBoxes", "toy_", 15, 0}, // five toys, each shown in all three boxes
    {6, "Farmyard", "farm_", 15, 0},
};

headless::RunOptions Autoplay(int scene, uint32_t seed, std::ostream* trace = nullptr) {
    headless::RunOptions o;
    o.root = testing_support::ProjectRoot();
    o.scene = scene;
    o.seed = seed;
    o.seconds = 120;
    o.autoplay = true;
    o.trace = trace;
    return o;
}

} // namespace

TEST(SortingScenes, AutoplayFinishesEachSceneForTwentySeeds) {
    for (const SceneCase& s : kScenes) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            headless::RunResult r = headless::Run(Autoplay(s.index, seed));
            EXPECT_EQ(r.exitCode, 0) << s.name << " seed " << seed << ": " << r.message;
            EXPECT_TRUE(r.completed) << s.name << " seed " << seed;
        }
    }
}

TEST(SortingScenes, EverySortedPictureShowsAtItsContainerAndFedAnimalsMunch) {
    for (const SceneCase& s : kScenes) {
        std::ostringstream trace;
        ASSERT_EQ(headless::Run(Autoplay(s.index, 3, &trace)).exitCode, 0) << s.name;
        const auto events = testing_support::ParseTrace(trace.str());
        using testing_support::Harness;
        EXPECT_FALSE(Harness::Select(events, "scene", {{"index", s.index}, {"name", s.name}}).empty())
            << s.name;
        // Every picture is shown at its container once it is sorted.
        size_t shown = 0;
        for (auto& e : Harness::Select(events, "active", {{"value", true}}))
            shown += e["object"].get<std::string>().find(s.pictureName) != std::string::npos;
        EXPECT_EQ(shown, s.pictures) << s.name;
        EXPECT_EQ(Harness::Select(events, "trigger", {{"name", "Activate"}}).size(), s.munches) << s.name;
    }
}

TEST(SortingScenes, TheirTilesInTheStartSceneOpenThem) {
    for (const SceneCase& s : kScenes) {
        testing_support::Harness h(testing_support::ProjectRoot());
        h.Load(0);
        h.Run(1.0);
        auto tap = [&h](const std::string& name) {
            sp::SceneObject* o = h.engine->Find(name);
            ASSERT_NE(o, nullptr) << name;
            const sp::Vec2 at = h.ScreenOf(*o);
            h.Tick(testing_support::Harness::Finger(sp::FingerEvent::Down, at));
            h.Tick(testing_support::Harness::Finger(sp::FingerEvent::Up, at));
        };
        tap("ArrowButton");
        h.Run(2.0); // the camera goes down to the tiles
        tap("Tile" + std::to_string(s.index));
        h.Run(2.0); // the tile's scene loads 1.7 s after the tap
        EXPECT_EQ(h.engine->activeSceneIndex(), s.index) << s.name;
    }
}

TEST(SortingScenes, TheHomeControlLeavesMidGameForTheStartSceneWithItsClouds) {
    for (const SceneCase& s : kScenes) {
        testing_support::Harness h(testing_support::ProjectRoot());
        h.Load(s.index);
        h.Run(2.5);
        sp::SceneObject* home = h.engine->Find("HomeButton");
        ASSERT_NE(home, nullptr) << s.name;
        const sp::Vec2 at = h.ScreenOf(*home);
        h.Tick(testing_support::Harness::Finger(sp::FingerEvent::Down, at));
        h.Tick(testing_support::Harness::Finger(sp::FingerEvent::Up, at));
        h.Tick();
        EXPECT_EQ(h.engine->activeSceneIndex(), 0) << s.name;
        EXPECT_TRUE(h.Traced("clouds", {{"value", true}})) << s.name;
    }
}

namespace {

/// Where the item resting in slot n is and where its container is, in screen
/// pixels; false when the slot holds no item at rest.
bool SlotItem(testing_support::Harness& h, int n, sp::Vec2& from, sp::Vec2& to) {
    sp::SceneObject* slot = h.engine->Find("POS" + std::to_string(n));
    for (sp::SceneObject* item : slot ? slot->children() : std::vector<sp::SceneObject*>{}) {
        if (item->destroyed()) continue;
        for (auto& c : item->components()) {
            std::string piece;
            sp::Vec3 goal;
            if (auto* canvas = dynamic_cast<sp::AutoplayCanvasTarget*>(c.get()))
                return canvas->AutoplayCanvasDrag(from, to, piece);
            if (auto* world = dynamic_cast<sp::AutoplayTarget*>(c.get());
                world && world->AutoplayGoal(goal)) {
                from = h.ScreenOf(*item);
                to = h.ScreenOf(goal);
                return true;
            }
        }
    }
    return false;
}

} // namespace

TEST(SortingScenes, QuickSortingInTheMultiContainerGamesLosesNoDeal) {
    // Two correct drops 0.25 s apart, the second while slot 1's refill still
    // waits: that refill is made after the usual wait, the second slot's one
    // deal wait later, and the game still deals its ten pictures and
    // completes once.
    struct Case {
        int scene;
        int dealWaitFrames;
    } cases[] = {{2, 36}, {10, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        testing_support::Harness h(testing_support::ProjectRoot(), 4);
        ASSERT_TRUE(h.Load(c.scene));
        h.Run(3.5);
        game::SlotDealer* dealer = c.scene == 2
                                       ? static_cast<game::SlotDealer*>(game::ManagerMulti::MyInstance())
                                       : game::InstantiateToPosMultipleDropPoints::MyInstance();
        sp::Vec2 from, to;
        ASSERT_TRUE(SlotItem(h, 1, from, to));
        h.Drag(from, to);
        const int64_t firstDrop = h.engine->frame() - 1;
        while (h.engine->frame() < firstDrop + 3)
            h.Tick();
        ASSERT_TRUE(SlotItem(h, 2, from, to));
        h.Drag(from, to);
        const int64_t secondDrop = h.engine->frame() - 1;
        EXPECT_EQ(secondDrop - firstDrop, 15) << "0.25 s apart";
        EXPECT_EQ(h.Count("fill"), 2u) << "both drops correct";
        int64_t refilled = -1;
        while (h.engine->frame() < firstDrop + 3 * c.dealWaitFrames) {
            h.Tick();
            if (refilled < 0 && dealer->PosFull(1)) refilled = h.engine->frame() - 1;
            if (dealer->PosFull(1) && dealer->PosFull(2) && dealer->PosFull(3)) break;
        }
        EXPECT_EQ(refilled, firstDrop + c.dealWaitFrames) << "slot 1 refilled after the usual wait";
        EXPECT_TRUE(dealer->PosFull(1) && dealer->PosFull(2) && dealer->PosFull(3))
            << "every slot full again";
        EXPECT_LE(h.engine->frame() - 1, refilled + c.dealWaitFrames) << "within one deal wait";
        // The rest of the game.
        for (int i = 0; i < 60 * 90 && !h.Traced("active", testing_support::kConfettiShown); ++i) {
            bool dragged = false;
            for (int n = 1; n <= 3 && !dragged; ++n)
                if (SlotItem(h, n, from, to)) {
                    h.Drag(from, to);
                    dragged = true;
                }
            h.Tick();
        }
        EXPECT_EQ(h.Count("fill"), 10u);
        EXPECT_EQ(dealer->ArrayItemNr(), 10) << "ten pictures dealt";
        EXPECT_EQ(h.Count("trigger", {{"name", "PosMove"}}), 10u) << "ten deals";
        EXPECT_EQ(h.Count("active", testing_support::kConfettiShown), 1u) << "completes once";
        h.Run(1.0);
        EXPECT_EQ(h.Count("active", testing_support::kConfettiShown), 1u);
    }
}
