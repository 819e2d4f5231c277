// Every scene scenes/index.json lists, new ones as soon as they are listed:
// each game scene is opened from its tile in the start scene and finished by
// autoplay back to scene 0 for a hundred seeds, and survives a short monkey
// (random taps, drags, flicks, many fingers, cancels, G and H) after which
// autoplay still finishes it, with no error, no picture left behind its
// finger and the same objects, gestures and voices after every reload.
#include "app/headless/monkey.h"
#include "app/headless/runner.h"
#include "game/sorting/sorting_pictures.h"
#include "harness.h"
#include "platform/core/library.h"
#include "platform/ui/ui.h"

#include <sstream>

namespace {

using testing_support::Harness;

using testing_support::GameScenes;
using testing_support::ListedScenes;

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

namespace {

/// The home control's box in screen pixels (its canvas rectangle or its drawn sprite).
sp::Rect HomeBox(Harness& h) {
    sp::SceneObject* home = h.engine->Find("HomeButton");
    if (!home) return {};
    if (auto* rect = home->GetComponent<sp::UIRect>()) return rect->ScreenRect();
    const sp::Rect b = *home->GetComponent<sp::SpriteRenderer>()->WorldBounds();
    const sp::Vec2 a = h.ScreenOf(sp::Vec3{b.x0, b.y1, 0}), c = h.ScreenOf(sp::Vec3{b.x1, b.y0, 0});
    return {a.x, a.y, c.x, c.y};
}

} // namespace

TEST(EveryScene, TheHomeControlActsOnATapOnItsRoundPictureOnly) {
    // A tap on its picture goes home; a drag that starts on it, a press that
    // goes further than a drag's threshold and comes back, and a tap on the
    // box's corner beside the round picture do nothing and move nothing.
    using K = sp::FingerEvent::Kind;
    struct Case {
        const char* what;
        std::vector<std::pair<K, sp::Vec2>>
            steps; ///< relative to the box: (0, 0) top-left, (1, 1) bottom-right
        bool home;
    } cases[] = {
        {"a tap on its middle", {{K::Down, {0.5f, 0.5f}}, {K::Up, {0.5f, 0.5f}}}, true},
        {"a slip of the finger is still a tap",
         {{K::Down, {0.5f, 0.5f}}, {K::Move, {0.55f, 0.5f}}, {K::Up, {0.55f, 0.5f}}},
         true},
        {"a drag that starts on it",
         {{K::Down, {0.5f, 0.5f}}, {K::Move, {1.5f, 1.5f}}, {K::Move, {3, 3}}, {K::Up, {3, 3}}},
         false},
        {"away past a drag's threshold and back",
         {{K::Down, {0.5f, 0.5f}}, {K::Move, {0.5f, 1.2f}}, {K::Move, {0.5f, 0.5f}}, {K::Up, {0.5f, 0.5f}}},
         false},
        {"a tap on the box's corner", {{K::Down, {0.04f, 0.04f}}, {K::Up, {0.04f, 0.04f}}}, false},
    };
    for (int scene : GameScenes()) {
        for (const Case& c : cases) {
            SCOPED_TRACE("scene " + std::to_string(scene) + ": " + c.what);
            Harness h(testing_support::ProjectRoot());
            ASSERT_TRUE(h.Load(scene));
            h.Run(3.0);
            const sp::Rect box = HomeBox(h);
            ASSERT_GT(box.x1 - box.x0, 100.0f);
            const size_t mark = h.traced.size();
            for (auto& [kind, at] : c.steps)
                h.Tick(Harness::Finger(
                    kind, {box.x0 + at.x * (box.x1 - box.x0), box.y0 + at.y * (box.y1 - box.y0)}));
            h.Run(0.1);
            EXPECT_EQ(h.engine->activeSceneIndex() == 0, c.home);
            if (!c.home) {
                size_t drops = 0;
                for (size_t i = mark; i < h.traced.size(); ++i)
                    drops += Harness::Matches(h.traced[i], "sound", {{"nr", 1}}) ||
                             Harness::Matches(h.traced[i], "fill", nlohmann::json::object());
                EXPECT_EQ(drops, 0u) << "nothing was dropped";
            }
        }
    }
    // Scene 3: a drag meant for the small toy that starts beside the round
    // picture, inside its box, picks up the toy and does not go home.
    Harness h(testing_support::ProjectRoot(), 1);
    ASSERT_TRUE(h.Load(3));
    h.Run(3.0);
    h.Drag({236, 230}, {258, 925}, 24);
    h.Run(0.1);
    EXPECT_EQ(h.engine->activeSceneIndex(), 3);
    EXPECT_EQ(h.Count("sound", {{"object", "AudioManager"}, {"nr", 0}}) +
                  h.Count("sound", {{"object", "AudioManager"}, {"nr", 1}}),
              1u)
        << "the toy was dropped";
}
