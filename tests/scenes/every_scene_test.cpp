// Every scene scenes/index.json lists, new ones as soon as they are listed:
// each game scene is opened from its tile in the start scene and finished by
// autoplay back to scene 0 for a hundred seeds, and survives a short monkey
// (random taps, drags, flicks, many fingers, cancels, G and H) after which
// autoplay still finishes it, with no error, no picture left behind its
// finger and the same objects and voices after every reload.
#include "app/headless/monkey.h"
#include "app/headless/runner.h"
#include "harness.h"
#include "platform/core/library.h"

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
    }
}

TEST(EverySceneMonkey, TheStartSceneAndItsKeysSurviveTheMonkey) {
    headless::MonkeyOptions o;
    o.root = testing_support::ProjectRoot();
    o.scenes = {0, 0};
    o.eventsPerScene = 1500;
    headless::MonkeyResult r = headless::RunMonkey(o);
    EXPECT_TRUE(r.ok) << r.fault;
}

INSTANTIATE_TEST_SUITE_P(Listed, EveryScene, testing::ValuesIn(GameScenes()),
                         [](const testing::TestParamInfo<int>& i) {
                             return "Scene" + std::to_string(i.param);
                         });
