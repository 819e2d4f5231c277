// Scenes 11 (balls of three sizes into three crates) and 12 (the animal
// parade boarding its wagons) from the project's own scene data, played
// through the real canvas pointer events: deal timings and sizes, the
// straight-line drop rule at its bounds, items without a container, the
// slide home, the 3/9/18 thresholds, the position groups switched on from
// the camera animation's events, short pools, completion, the tiles, the
// home control and autoplay for twenty seeds.
#include "app/headless/runner.h"
#include "game/canvas/canvas_pictures.h"
#include "game/canvas/instantiate_to_pos_different_sizes.h"
#include "game/canvas/instantiate_to_pos_moving.h"
#include "harness.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <set>

using testing_support::Harness;
using testing_support::ProjectRoot;

namespace {

constexpr int kBalls = 11, kParade = 12;
constexpr int kFramesPerSecond = 60;

sp::SceneObject* ItemAt(Harness& h, const std::string& position) {
    sp::SceneObject* s = h.engine->Find(position);
    if (!s) return nullptr;
    for (sp::SceneObject* c : s->children())
        if (!c->destroyed()) return c;
    return nullptr;
}

sp::SceneObject* ItemIn(Harness& h, int slot) {
    return ItemAt(h, "POS" + std::to_string(slot));
}

/// The item's container number, whichever of the two games it belongs to.
int OwnContainer(const sp::SceneObject& item) {
    if (auto* sized = item.GetComponent<game::DragableObject>()) return sized->DropNr();
    return item.GetComponent<game::DragableObjectMoving>()->DropNR();
}

sp::Vec2 ContainerAt(Harness& h, int n) {
    return sp::CanvasPosition(*h.engine->FindWithTag(game::ContainerTag(n)));
}

/// Picks the item up by its pivot and releases it at `to` (its pivot follows the pointer).
void DragItem(Harness& h, sp::SceneObject& item, sp::Vec2 to) {
    h.Drag(sp::CanvasPosition(item), to);
}

void Sort(Harness& h, sp::SceneObject& item) {
    DragItem(h, item, ContainerAt(h, OwnContainer(item)));
}

float Size(const sp::SceneObject& item) {
    return item.GetComponent<sp::UIRect>()->size.x;
}

/// The canvas games play their sounds as the sound player's clip.
nlohmann::json Clip(int nr) {
    return testing_support::SoundNr(nr, "PlaySound");
}
using testing_support::kConfettiShown;

/// The first item of the parade a child can reach: rolled out in a group that is on.
sp::SceneObject* ReachableAnimal(Harness& h) {
    for (int n = 1; n <= 18; ++n)
        if (sp::SceneObject* item = ItemAt(h, "POS" + std::to_string(n)); item && item->activeInHierarchy())
            return item;
    return nullptr;
}

/// Sorts `drops` reachable animals, waiting (at most 20 s each) for the next group to come on.
int SortAnimals(Harness& h, int drops) {
    int sorted = 0;
    for (int waited = 0; sorted < drops && waited < 20 * kFramesPerSecond;) {
        if (sp::SceneObject* item = ReachableAnimal(h)) {
            Sort(h, *item);
            ++sorted;
            waited = 0;
        } else {
            h.Tick();
            ++waited;
        }
    }
    return sorted;
}

} // namespace

TEST(BallCrates, EachPictureIsDealtOnceInEachSizeAtPointSixOnePointOneAndOnePointSixSeconds) {
    Harness h(ProjectRoot());
    h.Load(kBalls);
    h.Run(2.0);
    EXPECT_EQ(h.Frames("clone"), (std::vector<int64_t>{36, 66, 96}));
    EXPECT_EQ(h.Count("sound"), 0u) << "a deal plays no sound";
    std::multiset<float> sizes;
    for (int n = 1; n <= 3; ++n) {
        sp::SceneObject* item = ItemIn(h, n);
        ASSERT_NE(item, nullptr);
        sizes.insert(Size(*item));
        // The size is the container: 100 goes to 1, 150 to 2, 200 to 3.
        EXPECT_EQ(OwnContainer(*item), int(Size(*item) / 50) - 1);
        EXPECT_EQ(item->GetComponent<sp::UIImage>()->spriteName(),
                  ItemIn(h, 1)->GetComponent<sp::UIImage>()->spriteName());
    }
    EXPECT_EQ(sizes, (std::multiset<float>{100, 150, 200}));

    // The frame update that sees the three crates full deals the next picture
    // 0.5, 1.0 and 1.5 s later.
    for (int n = 1; n <= 3; ++n)
        Sort(h, *ItemIn(h, n));
    const int64_t third = h.LastFrameOf("sound", Clip(0));
    h.Run(2.0);
    const auto clones = h.Frames("clone");
    ASSERT_EQ(clones.size(), 6u);
    EXPECT_EQ(std::vector<int64_t>(clones.begin() + 3, clones.end()),
              (std::vector<int64_t>{third + 30, third + 60, third + 90}));
}

TEST(BallCrates, EveryOrderOfTheThreeSizesIsDealt) {
    std::set<std::vector<float>> orders;
    for (uint32_t seed = 1; seed <= 40 && orders.size() < 6; ++seed) {
        Harness h(ProjectRoot(), seed);
        h.Load(kBalls);
        h.Run(1.7);
        orders.insert({Size(*ItemIn(h, 1)), Size(*ItemIn(h, 2)), Size(*ItemIn(h, 3))});
    }
    EXPECT_EQ(orders.size(), 6u);
}

TEST(CanvasSizeAndParadeGames, ADropCountsStrictlyInsideTheRadiusMeasuredInAStraightLine) {
    struct Case {
        sp::Vec2 offset;
        bool correct;
    } cases[] = {{{99.9f, 0}, true}, {{100, 0}, false}, {{0, -99.9f}, true},
                 {{80, 80}, false},  {{-70, 70}, true}, {{0, 100}, false}};
    for (int scene : {kBalls, kParade}) {
        for (const Case& c : cases) {
            Harness h(ProjectRoot(), 3);
            h.Load(scene);
            h.Run(1.8);
            // Radius 100 for each container, set as the scene data would.
            if (scene == kBalls)
                game::InstantiateToPosDifferentSizes::MyInstance()->DistanceToDropPoint() = {100, 100, 100};
            else
                game::InstantiateToPosMoving::MyInstance()->distanceToDropPoint = {100, 100, 100};
            sp::SceneObject* item = ItemIn(h, 2);
            ASSERT_NE(item, nullptr);
            const std::string what =
                std::to_string(scene) + ": " + std::to_string(c.offset.x) + "," + std::to_string(c.offset.y);
            DragItem(h, *item, ContainerAt(h, OwnContainer(*item)) + c.offset);
            EXPECT_EQ(h.Traced("sound", Clip(0)), c.correct) << what;
            EXPECT_EQ(h.Traced("sound", Clip(1)), !c.correct) << what;
            EXPECT_EQ(h.Count("fill"), c.correct ? 1u : 0u) << what;
            EXPECT_EQ(ItemIn(h, 2) == nullptr, c.correct) << what;
        }
    }
}

TEST(CanvasSizeAndParadeGames, AWrongDropSlidesHomeNinetyPixelsAFrameAndNumberZeroStaysPut) {
    for (int scene : {kBalls, kParade}) {
        Harness h(ProjectRoot(), 4);
        h.Load(scene);
        h.Run(1.8);
        sp::SceneObject* item = ItemIn(h, 1);
        ASSERT_NE(item, nullptr);
        const sp::Vec2 home = sp::CanvasPosition(*item);
        // Right on top of another container: only the item's own one is measured.
        DragItem(h, *item, ContainerAt(h, OwnContainer(*item) % 3 + 1));
        EXPECT_TRUE(h.Traced("sound", Clip(1))) << scene;
        EXPECT_FALSE(h.Traced("panda")) << scene;
        auto away = [&] {
            const sp::Vec2 p = sp::CanvasPosition(*item);
            return std::hypot(p.x - home.x, p.y - home.y);
        };
        for (float before = away(); before > 0; before = away()) {
            h.Tick();
            EXPECT_NEAR(away(), std::max(0.0f, before - 90), 0.01f) << scene;
        }

        // No container number: the item stays where it was let go, and nothing else happens.
        sp::SceneObject* other = ItemIn(h, 2);
        if (auto* sized = other->GetComponent<game::DragableObject>())
            sized->DropNr(0);
        else
            other->GetComponent<game::DragableObjectMoving>()->DropNR(0);
        const size_t sounds = h.Count("sound");
        const sp::Vec2 at = ContainerAt(h, 1);
        DragItem(h, *other, at);
        h.Run(0.5);
        EXPECT_EQ(h.Count("sound"), sounds) << scene;
        EXPECT_EQ(h.Count("fill"), 0u) << scene;
        EXPECT_EQ(sp::CanvasPosition(*other).x, at.x) << scene;
        EXPECT_EQ(sp::CanvasPosition(*other).y, at.y) << scene;
    }
}

TEST(BallCrates, AOnePicturePoolShowsTheWindowInTheFrameOfItsThirdDropAndGoesHomeSixSecondsLater) {
    Harness h(ProjectRoot());
    h.Load(kBalls);
    auto& pool = h.engine->Find("GameManager")->GetComponent<game::RandomItemInstatiater>()->popUpObjects;
    pool.resize(1);
    h.Run(1.8);
    for (int n = 1; n <= 3; ++n)
        Sort(h, *ItemIn(h, n));
    const int64_t third = h.LastFrameOf("sound", Clip(0));
    h.Run(1.0);
    // The frame update after the drop, in the drop's own frame (the pointer is
    // delivered before the frame updates).
    EXPECT_EQ(h.Frames("active", kConfettiShown), std::vector<int64_t>{third});
    EXPECT_EQ(h.Count("clone", {{"object", "Item(Clone)"}}), 3u) << "no deal after the last picture";
    // Each crate shows the picture it took and its marker, and keeps them.
    const std::string picture = "Pool_";
    for (const char* marker : {"Marker1", "Marker2", "Marker3"})
        EXPECT_TRUE(h.engine->Find(marker)->activeSelf()) << marker;
    EXPECT_EQ(h.Count("active", {{"value", true}}) - 1 /* the window */ - 3 /* the markers */, 3u)
        << "one picture in each crate";
    for (auto& e : h.Events("sound"))
        EXPECT_EQ(e["call"], "PlaySound") << "no completion sound: " << e.dump();
    h.RunUntilFrame(third + 6 * kFramesPerSecond);
    EXPECT_EQ(h.engine->activeSceneIndex(), 0);
    EXPECT_FALSE(h.Traced("clouds", {{"value", true}}));
}

TEST(AnimalParade, MovesOnAfterTheThirdAndNinthDropAndCompletesOnTheEighteenth) {
    Harness h(ProjectRoot(), 5);
    h.Load(kParade);
    h.Run(0.5);
    EXPECT_EQ(h.Frames("clone"), std::vector<int64_t>(18, 18)) << "all rolled out 0.3 s after the start";
    // The second and third groups are hidden: a press at "POS7" moves nothing.
    h.Drag({385, 440}, ContainerAt(h, 1));
    EXPECT_FALSE(h.Traced("sound"));

    std::vector<int64_t> drops;
    for (int n = 1; n <= 18; ++n) {
        ASSERT_EQ(SortAnimals(h, 1), 1) << "drop " << n;
        drops.push_back(h.LastFrameOf("sound", Clip(0)));
    }
    EXPECT_EQ(h.Count("sound", Clip(0)), 18u);
    // One step of the bar for each animal: full on the 18th.
    EXPECT_NEAR(h.Events("fill").back()["value"].get<double>(), 1.0, 1e-4);
    for (const char* anim : {"Landscape", "Train"}) {
        EXPECT_EQ(h.Frames("trigger", {{"object", anim}, {"name", "Move1"}}), std::vector<int64_t>{drops[2]});
        EXPECT_EQ(h.Frames("trigger", {{"object", anim}, {"name", "Move2"}}), std::vector<int64_t>{drops[8]});
    }
    // The groups come on from the camera animation's events, and only then.
    const auto pos2 = h.Frames("anim_event", {{"object", "Landscape"}, {"name", "EnableDragObjMovingPos2"}});
    const auto pos3 = h.Frames("anim_event", {{"object", "Landscape"}, {"name", "EnableDragObjMovingPos3"}});
    ASSERT_EQ(pos2.size(), 1u);
    ASSERT_EQ(pos3.size(), 1u);
    EXPECT_GT(pos2[0], drops[2]);
    EXPECT_GT(pos3[0], drops[8]);
    EXPECT_EQ(h.Frames("active", {{"object", "Group2"}, {"value", true}}), pos2);
    EXPECT_EQ(h.Frames("active", {{"object", "Group3"}, {"value", true}}), pos3);

    EXPECT_EQ(h.Frames("active", kConfettiShown), std::vector<int64_t>{drops[17]});
    auto& m = *game::InstantiateToPosMoving::MyInstance();
    EXPECT_EQ(m.CurrentNrObject(), 18);
    EXPECT_TRUE(std::all_of(m.PosEmpty().begin(), m.PosEmpty().end(), [](bool placed) { return placed; }));
    // A count past 18 fires nothing more.
    m.CurrentNrObject(19);
    m.CheckPosition();
    h.RunUntilFrame(drops[17] + 6 * kFramesPerSecond - 1);
    EXPECT_EQ(h.engine->activeSceneIndex(), kParade);
    h.Tick();
    EXPECT_EQ(h.engine->activeSceneIndex(), 0);
    EXPECT_EQ(h.Count("active", kConfettiShown), 1u);
}

TEST(AnimalParade, ShortPoolsAndFewerPositions) {
    struct Case {
        const char* what;
        size_t pictures, positions;
        int rolledOut;
        bool completes; ///< on the drop that places the last rolled-out picture
    } cases[] = {
        {"a pool of five", 5, 18, 5, true},
        {"a pool of two, before the first move", 2, 18, 2, true},
        {"six positions and a full pool", 18, 6, 6, false},
    };
    for (const Case& c : cases) {
        Harness h(ProjectRoot(), 6);
        h.Load(kParade);
        auto* manager = h.engine->Find("GameManager");
        manager->GetComponent<game::RandomItemInstatiater>()->popUpObjects.resize(c.pictures);
        manager->GetComponent<game::InstantiateToPosMoving>()->pos.resize(c.positions);
        h.Run(0.5);
        EXPECT_EQ(int(h.Count("clone", {{"object", "Item(Clone)"}})), c.rolledOut) << c.what;
        EXPECT_EQ(game::InstantiateToPosMoving::MyInstance()->RolledOut(), c.rolledOut) << c.what;
        EXPECT_EQ(SortAnimals(h, c.rolledOut), c.rolledOut) << c.what;
        const int64_t last = h.LastFrameOf("sound", Clip(0));
        EXPECT_EQ(h.Count("trigger", {{"object", "Landscape"}, {"name", "Move1"}}),
                  c.rolledOut >= 3 ? 1u : 0u)
            << c.what;
        h.Run(6.5);
        EXPECT_EQ(h.Frames("active", kConfettiShown),
                  c.completes ? std::vector<int64_t>{last} : std::vector<int64_t>{})
            << c.what;
        EXPECT_EQ(h.engine->activeSceneIndex(), c.completes ? 0 : kParade) << c.what;
    }
}

TEST(BallCratesAndParade, AutoplayFinishesThemForTwentySeedsAndTheirTilesOpenThem) {
    for (int scene : {kBalls, kParade}) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            headless::RunOptions o;
            o.root = ProjectRoot();
            o.scene = scene;
            o.seed = seed;
            o.seconds = 120;
            o.autoplay = true;
            headless::RunResult r = headless::Run(o);
            EXPECT_EQ(r.exitCode, 0) << scene << " seed " << seed << ": " << r.message;
            EXPECT_TRUE(r.completed) << scene << " seed " << seed;
        }
        Harness h(ProjectRoot());
        h.Load(0);
        h.Run(1.0);
        auto tap = [&h](const std::string& name) {
            sp::SceneObject* o = h.engine->Find(name);
            ASSERT_NE(o, nullptr) << name;
            const sp::Vec2 at = h.ScreenOf(*o);
            h.Tick(Harness::Finger(sp::FingerEvent::Down, at));
            h.Tick(Harness::Finger(sp::FingerEvent::Up, at));
        };
        tap("ArrowButton");
        h.Run(2.0); // the camera goes down to the tiles
        tap("Tile" + std::to_string(scene));
        h.Run(2.0); // the tile's scene loads 1.7 s after the tap
        EXPECT_EQ(h.engine->activeSceneIndex(), scene);
    }
}

TEST(BallCratesAndParade, TheHomeControlLeavesMidGameForTheStartScene) {
    for (int scene : {kBalls, kParade}) {
        Harness h(ProjectRoot());
        h.Load(scene);
        h.Run(2.5);
        sp::SceneObject* home = h.engine->Find("HomeButton");
        ASSERT_NE(home, nullptr) << scene;
        const sp::Vec2 at = sp::CanvasPosition(*home);
        h.Tick(Harness::Finger(sp::FingerEvent::Down, at));
        h.Tick(Harness::Finger(sp::FingerEvent::Up, at));
        h.Tick();
        EXPECT_EQ(h.engine->activeSceneIndex(), 0) << scene;
    }
}

TEST(BallCrates, TheSmallBallIsTakenAnywhereOverTheLargeOnesPictureAndAbout2MmMore) {
    for (float reach : {0.0f, 110.0f, 132.0f, 140.0f}) {
        Harness h(ProjectRoot(), 2);
        h.Load(kBalls);
        h.Run(2.0); // the third slot's pop is over
        sp::SceneObject* small = nullptr;
        for (int n = 1; n <= 3; ++n)
            if (Size(*ItemIn(h, n)) == 100) small = ItemIn(h, n);
        ASSERT_NE(small, nullptr);
        // The pointer takes the ball by its grab area; the ball's middle then follows it.
        h.Drag(sp::CanvasPosition(*small) + sp::Vec2{0, reach}, ContainerAt(h, 1));
        EXPECT_EQ(h.Traced("sound", Clip(0)), reach < 133) << reach;
    }
}
