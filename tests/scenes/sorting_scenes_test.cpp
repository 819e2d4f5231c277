// Scenes 2 to 6 from the project's own scene data: each loads, is
// finished by autoplay for twenty seeds, and shows what it is about while
// it plays (pictures at the containers, the fed animal munching).
#include "app/headless/runner.h"
#include "harness.h"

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
