// Every scene scenes/index.json lists, new ones as soon as they are listed:
// each game scene is opened from its tile in the start scene and finished by
// autoplay back to scene 0 for a hundred seeds, and survives a short monkey
// (random taps, drags, flicks, many fingers, cancels, G and H) after which
// autoplay still finishes it, with no error, no picture left behind its
// finger and the same objects, gestures and voices after every reload.
#include "app/headless/monkey.h"
#include "app/headless/runner.h"
#include "game/sorting/fingers_touch_pos.h"
#include "harness.h"
#include "platform/core/library.h"
#include "platform/ui/ui.h"

#include <sstream>

namespace {

using testing_support::Harness;

std::vector<int> ListedScenes() {
    sp::SceneLibrary library(testing_support::ProjectRoot());
    library.LoadIndex();
    std::vector<int> out;
    for (int s = 0; s < 1000; ++s)
        if (library.HasScene(s)) out.push_back(s);
    return out;
}

std::vector<int> GameScenes() {
    std::vector<int> out;
    for (int s : ListedScenes())
        if (s != 0) out.push_back(s);
    return out;
}

/// Taps on the start scene's arrow and then on scene `scene`'s tile, as an input script.
std::string TapsToTile(int scene) {
    Harness h(testing_support::ProjectRoot());
    h.Load(0);
    h.Run(1.0);
    std::ostringstream script;
    auto tap = [&](const std::string& name) {
        sp::SceneObject* o = h.engine->Find(name);
        if (!o) return false;
        const sp::Vec2 at = h.ScreenOf(*o);
        script << double(h.engine->frame()) / 60 << " tap " << at.x << ' ' << at.y << '\n';
        h.Tick(Harness::Finger(sp::FingerEvent::Down, at));
        h.Tick(Harness::Finger(sp::FingerEvent::Up, at));
        return true;
    };
    if (!tap("ArrowButton")) return "";
    h.Run(2.0); // the camera goes down to the tiles
    if (!tap("Tile" + std::to_string(scene))) return "";
    return script.str();
}

class EveryScene : public testing::TestWithParam<int> {};

} // namespace

TEST_P(EveryScene, IsOpenedFromItsTileAndFinishedByAutoplayForAHundredSeeds) {
    const int scene = GetParam();
    const std::string taps = TapsToTile(scene);
    ASSERT_FALSE(taps.empty()) << "scene " << scene << " has no tile in the start scene";
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        headless::RunOptions o;
        o.root = testing_support::ProjectRoot();
        o.scene = 0;
        o.seed = seed;
        o.seconds = 240;
        o.autoplay = true;
        o.inputText = taps;
        bool opened = false;
        o.beforeFirstScene = [&](sp::Engine& e) {
            e.onSceneLoaded = [&, previous = e.onSceneLoaded](int index) {
                opened = opened || index == scene;
                if (previous) previous(index);
            };
        };
        headless::RunResult r = headless::Run(o);
        EXPECT_TRUE(opened) << "scene " << scene << " seed " << seed << ": its tile did not open it";
        ASSERT_EQ(r.exitCode, 0) << "scene " << scene << " seed " << seed << ": " << r.message;
        ASSERT_TRUE(r.completed) << "scene " << scene << " seed " << seed;
    }
}

TEST_P(EveryScene, SurvivesTheMonkeyAndIsStillFinishedByAutoplay) {
    int64_t carried = 0;
    for (uint32_t seed : {1u, 2u}) {
        headless::MonkeyOptions o;
        o.root = testing_support::ProjectRoot();
        o.seed = seed;
        o.scenes = {GetParam(), GetParam()}; // the second load must hold what the first did
        o.eventsPerScene = 1500;
        o.sound = seed == 1; // through a real mixer, its voices counted after each reload
        headless::MonkeyResult r = headless::RunMonkey(o);
        EXPECT_TRUE(r.ok) << "seed " << seed << ": " << r.fault;
        EXPECT_GE(r.events, 3000) << "seed " << seed;
        carried += r.worldCarries + r.canvasCarries;
    }
    EXPECT_GT(carried, 0) << "the monkey never carried a picture here, so its finger check saw nothing";
}

TEST(EverySceneMonkey, TheStartSceneAndItsKeysSurviveTheMonkey) {
    headless::MonkeyOptions o;
    o.root = testing_support::ProjectRoot();
    o.scenes = {0, 0};
    o.eventsPerScene = 1500;
    headless::MonkeyResult r = headless::RunMonkey(o);
    EXPECT_TRUE(r.ok) << r.fault;
}

// The finger check itself: a carried picture put back under its finger passes,
// one moved away from it is a fault naming it, on the canvas as in the world.
TEST(EverySceneMonkey, APictureLeftBehindItsFingerIsAFault) {
    struct Case {
        int scene;
        bool canvas;
    };
    for (const Case c : {Case{1, false}, Case{9, true}, Case{8, true}}) {
        for (const bool leftBehind : {false, true}) {
            Harness h(testing_support::ProjectRoot());
            ASSERT_TRUE(h.Load(c.scene));
            h.Run(3.0); // dealt and at rest
            headless::Monkey monkey(1);
            // A picture to carry: what the monkey's own drags pick up.
            sp::SceneObject* item = nullptr;
            h.engine->ForEachObject([&](sp::SceneObject& o) {
                auto* events = o.GetComponent<sp::CanvasPointerEvents>();
                const bool canvasItem = events && !events->onDrag.empty() && o.activeInHierarchy() &&
                                        o.GetComponent<sp::UIImage>() &&
                                        o.GetComponent<sp::UIImage>()->isActiveAndEnabled();
                const bool worldItem = o.GetComponent<game::FingersTouchPos>() && o.activeInHierarchy();
                if (!item && (c.canvas ? canvasItem : worldItem)) item = &o;
            });
            ASSERT_TRUE(item) << "scene " << c.scene;
            const sp::Vec2 grab = c.canvas ? sp::CanvasPosition(*item) : h.ScreenOf(*item);
            h.Tick(Harness::Finger(sp::FingerEvent::Down, grab));
            std::string fault;
            for (int i = 1; i <= 12; ++i) {
                h.Tick(Harness::Finger(sp::FingerEvent::Move,
                                       grab + sp::Vec2{12.0f * float(i), 8.0f * float(i)}));
                ASSERT_TRUE(monkey.Check(*h.engine, &fault)) << "scene " << c.scene << ": " << fault;
            }
            if (leftBehind) {
                if (c.canvas)
                    sp::SetCanvasPosition(*item, grab + sp::Vec2{-400, 0});
                else
                    item->transform.SetPosition(item->transform.position() + sp::Vec3{-60, 0, 0});
            }
            EXPECT_EQ(monkey.Check(*h.engine, &fault), !leftBehind) << "scene " << c.scene << ": " << fault;
            if (leftBehind) {
                EXPECT_NE(fault.find("is not under its finger"), std::string::npos) << fault;
            }
            EXPECT_GT(c.canvas ? monkey.canvasCarries : monkey.worldCarries, 0) << "scene " << c.scene;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Listed, EveryScene, testing::ValuesIn(GameScenes()),
                         [](const testing::TestParamInfo<int>& i) {
                             return "Scene" + std::to_string(i.param);
                         });
