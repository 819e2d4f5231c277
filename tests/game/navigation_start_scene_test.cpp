// The project's start scene: the persistent rig across reloads, the start
// scene staying out of the games' sight, and a whole trip from launch through
// the slot game and back, driven by the headless runner.
#include "app/headless/runner.h"
#include "game/navigation/start_scene.h"
#include "harness.h"
#include "platform/render/sprite.h"

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

using testing_support::Harness;
using testing_support::ProjectRoot;

namespace {

// Expects one JSON object per line and keeps them in trace order, which the index searches of the
// launch test depend on. Empty lines are dropped because parse throws on empty input, as it does
// on a malformed line.
std::vector<nlohmann::json> Parse(const std::string& trace) {
    std::vector<nlohmann::json> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

template <class T> size_t CountOf(const Harness& h) {
    return h.engine->FindObjectsOfType<T>().size();
}

} // namespace

TEST(StartScene, ThreeLoadsLeaveExactlyOneOfEachPersistentObject) {
    Harness h(ProjectRoot());
    h.Load(0);
    h.Tick();
    // Both pointers are taken before the reloads. A count of 1 would also pass if the rig were
    // destroyed and built anew, so the loop compares identity as well.
    sp::Camera* camera = h.engine->mainCamera();
    auto* rig = game::CameraTargetDontDestroy::Instance();
    for (int trip = 0; trip < 3; ++trip) {
        if (trip == 1) { // one of the reloads comes back from the slot game
            h.engine->LoadScene(1);
            h.Run(1);
        }
        h.engine->LoadScene(0);
        h.Run(0.5);
        EXPECT_EQ(CountOf<game::CameraDontDestroyPos>(h), 1u) << trip;
        EXPECT_EQ(CountOf<game::CameraTargetDontDestroy>(h), 1u) << trip;
        EXPECT_EQ(CountOf<game::CameraScript>(h), 1u) << trip;
        EXPECT_EQ(CountOf<game::ButtonsDontDestroy>(h), 1u) << trip;
        EXPECT_EQ(CountOf<game::CanvasStartScene>(h), 1u) << trip;
        EXPECT_EQ(CountOf<sp::Camera>(h), 1u) << trip;
        EXPECT_EQ(h.engine->mainCamera(), camera) << trip;
        EXPECT_EQ(game::CameraTargetDontDestroy::Instance(), rig) << trip;
    }
}

TEST(StartScene, PersistentStartSceneObjectsStayOutOfTheGameCamerasView) {
    Harness h(ProjectRoot());
    h.Load(0);
    h.Tick();
    // Everything drawn by the persistent rig and button set, shown or not.
    std::vector<sp::SpriteRenderer*> kept;
    h.engine->ForEachObject([&](sp::SceneObject& o) {
        // The walk up starts at the object itself, so a persistent object and its descendants both
        // qualify. The break keeps a renderer from being listed twice when several ancestors are
        // persistent.
        for (sp::SceneObject* p = &o; p; p = p->parent())
            if (p->persistent()) {
                if (auto* r = o.GetComponent<sp::SpriteRenderer>()) kept.push_back(r);
                break;
            }
    });
    // An empty list would let the loop below pass without checking a thing; 13 renderers is the
    // least accepted.
    ASSERT_GT(kept.size(), 12u);
    h.engine->LoadScene(1);
    h.Run(2);
    sp::Camera* cam = h.engine->mainCamera();
    const sp::Vec3 c = cam->transform().position();
    // orthographicSize is half the view's height in world units. Multiplying before dividing keeps
    // the aspect in float: halfH 5.4 gives halfW 9.6, whereas 1920 / 1080 on its own would be 1.
    const float halfH = cam->orthographicSize, halfW = halfH * 1920 / 1080;
    for (sp::SpriteRenderer* r : kept) {
        auto b = r->WorldBounds();
        ASSERT_TRUE(b.has_value()) << r->name();
        // Two boxes overlap when they do so on both axes. The comparisons are strict, so a sprite
        // whose edge just touches the view's edge counts as outside.
        const bool overlaps =
            b->x1 > c.x - halfW && b->x0 < c.x + halfW && b->y1 > c.y - halfH && b->y0 < c.y + halfH;
        EXPECT_FALSE(overlaps) << r->name() << " would show in the slot game";
    }
}

/// Names of the objects the start scene keeps alive through the games (its
/// camera, rig, button set and canvas, with their children).
std::set<std::string> PersistentNames(const sp::Engine& e) {
    std::set<std::string> names;
    e.ForEachObject([&](sp::SceneObject& o) {
        for (sp::SceneObject* p = &o; p; p = p->parent())
            if (p->persistent()) {
                names.insert(o.name);
                break;
            }
    });
    return names;
}

// Every game scene opened the way a child opens it (the start scene, the arrow,
// its tile): from its first frame on, nothing the start scene keeps alive lies
// in sight on any screen from 4:3 to 21:9 (2520 x 1440 logical pixels round
// the safe area), and taps where the tiles and the green button stood on the
// tiles screen reach none of them.
TEST(StartScene, EveryGameSceneFromItsTileHidesTheStartSceneAndItsButtonsTakeNoTouch) {
    // Where the start scene's buttons are on the tiles screen.
    std::vector<sp::Vec2> spots;
    {
        Harness h(ProjectRoot());
        h.Load(0);
        h.Run(1);
        sp::Vec2 arrow = h.ScreenOf(*h.engine->Find("ArrowButton"));
        h.Tick(Harness::Finger(sp::FingerEvent::Down, arrow));
        h.Tick(Harness::Finger(sp::FingerEvent::Up, arrow));
        h.Run(2);
        h.engine->ForEachObject([&](sp::SceneObject& o) {
            if (!o.activeInHierarchy() || !o.GetComponent<sp::BoxCollider2D>() || o.name == "Panda") return;
            const sp::Vec2 at = h.ScreenOf(o);
            if (at.x > 0 && at.x < 1920 && at.y > 0 && at.y < 1080) spots.push_back(at);
        });
    }
    ASSERT_EQ(spots.size(), 13u) << "twelve tiles and the green button";
    for (int scene = 1; scene <= 12; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        Harness h(ProjectRoot());
        h.Load(0);
        std::string error;
        ASSERT_TRUE(headless::OpenFromTile(*h.engine, scene, &error)) << error;
        const std::set<std::string> kept = PersistentNames(*h.engine);
        ASSERT_TRUE(kept.count("Tile12") && kept.count("StartButton"));
        auto nothingKeptInSight = [&](const char* when) {
            sp::Camera* cam = h.engine->mainCamera();
            h.engine->ForEachObject([&](sp::SceneObject& o) {
                auto* r = o.GetComponent<sp::SpriteRenderer>();
                if (!kept.count(o.name) || !r || !r->enabled() || !o.activeInHierarchy()) return;
                auto b = r->WorldBounds();
                if (!b) return;
                const sp::Vec3 a = cam->WorldToScreenPoint({b->x0, b->y1, 0});
                const sp::Vec3 c = cam->WorldToScreenPoint({b->x1, b->y0, 0});
                const bool inSight = c.x > -300 && a.x < 2220 && c.y > -180 && a.y < 1260;
                EXPECT_FALSE(inSight) << o.name << " is in sight " << when << ", at " << a.x << "," << a.y
                                      << " " << c.x << "," << c.y;
            });
        };
        const size_t seen = h.traced.size();
        nothingKeptInSight("on the game's first frame");
        h.Run(3);
        nothingKeptInSight("3 s in");
        const sp::Vec3 camera = h.engine->mainCamera()->transform().position();
        for (sp::Vec2 at : spots) {
            h.Tick(Harness::Finger(sp::FingerEvent::Down, at));
            h.Tick(Harness::Finger(sp::FingerEvent::Up, at));
            h.Run(0.2);
        }
        h.Run(2);
        for (size_t i = seen; i < h.traced.size(); ++i)
            EXPECT_FALSE(kept.count(h.traced[i].value("object", ""))) << h.traced[i].dump();
        EXPECT_EQ(h.engine->activeSceneIndex(), scene);
        if (scene >= 8) { // the sprite-world games move their own camera
            const sp::Vec3 now = h.engine->mainCamera()->transform().position();
            EXPECT_TRUE(now.x == camera.x && now.y == camera.y) << "the taps moved the camera";
        }
    }
}

TEST(StartScene, FromLaunchArrowTileOneSlotGameAndBackWithTheClouds) {
    headless::RunOptions o;
    o.root = ProjectRoot();
    o.scene = 0;
    o.seconds = 120;
    o.autoplay = true;
    // The arrow (bottom centre of the first view), then tile 1 once the camera has
    // moved down and the buttons are enabled again.
    o.inputText = "1.0 tap 960 927\n3.0 tap 195 342\n";
    std::ostringstream trace;
    o.trace = &trace;
    headless::RunResult r = headless::Run(o);
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_TRUE(r.completed);

    auto events = Parse(trace.str());
    // Returns the first match at or after `from`, or events.size() for a miss. A search that
    // starts at size() misses again, so a failed step carries through the chain: `enabled` needs
    // no assertion because the one on `tile` catches it.
    auto find = [&](auto pred, size_t from = 0) {
        for (size_t i = from; i < events.size(); ++i)
            if (pred(events[i])) return i;
        return events.size();
    };
    auto is = [](const char* ev, const char* object, const char* name) {
        return [=](const nlohmann::json& e) {
            return e["ev"] == ev && e.value("object", "") == object && e.value("name", "") == name;
        };
    };
    auto scene = [](int index) {
        return [=](const nlohmann::json& e) { return e["ev"] == "scene" && e["index"] == index; };
    };
    const size_t moveDown = find(is("trigger", "CameraTarget", "MoveDown"));
    ASSERT_LT(moveDown, events.size()) << "the arrow did not move the camera";
    const size_t enabled = find(is("anim_event", "CameraTarget", "EnableButton"), moveDown);
    const size_t tile = find(is("trigger", "Tile1", "Activate"), enabled);
    ASSERT_LT(tile, events.size()) << "tile 1 was not accepted after the move";
    const size_t game = find(scene(1), tile);
    ASSERT_LT(game, events.size());
    // Compares frame stamps: a tile accepted in frame 300 must give scene 1 in frame 402, neither
    // sooner nor later.
    EXPECT_EQ(events[game]["frame"].get<int64_t>(), events[tile]["frame"].get<int64_t>() + 102);
    const size_t flag = find([](auto& e) { return e["ev"] == "clouds" && e["value"] == true; }, game);
    const size_t back = find(scene(0), flag);
    ASSERT_LT(back, events.size()) << "the game did not return to the start scene";
    // This search starts at the beginning of the trace, so the first cloud activation anywhere
    // must lie after the return. A miss gives size() and passes too; the next check then demands a
    // real one.
    EXPECT_GT(find(is("trigger", "Clouds", "activate")), back) << "clouds before the first return";
    EXPECT_LT(find(is("trigger", "Clouds", "activate"), back), events.size()) << "no clouds on the way back";
}

TEST(StartScene, TheGreenButtonAboveTheTilesComesInWholeAndTakesTheChildBackUpToThePanda) {
    Harness h(ProjectRoot());
    h.Load(0);
    h.Run(0.5);
    sp::SceneObject* arrow = h.engine->Find("ArrowButton");
    sp::SceneObject* button = nullptr; // inactive until the tiles show
    h.engine->ForEachObject([&](sp::SceneObject& o) {
        if (o.name == "StartButton") button = &o;
    });
    ASSERT_TRUE(arrow && button);
    sp::SceneObject* target = h.engine->Find("CameraTarget");
    const float top = target->transform.position().y;
    // The position is worked out once, before the touch, so Down and Up hit the same screen point
    // even if the camera starts to move. Each tap costs two frames.
    auto tap = [&](sp::SceneObject* o) {
        sp::Vec2 at = h.ScreenOf(*o);
        h.Tick(Harness::Finger(sp::FingerEvent::Down, at));
        h.Tick(Harness::Finger(sp::FingerEvent::Up, at));
    };
    tap(arrow);
    // Down to the tiles; from the moment the button shows it lies wholly on the screen.
    int shown = 0;
    for (int i = 0; i < 3 * 60; ++i) {
        h.Tick();
        if (!button->activeInHierarchy()) continue;
        ++shown;
        sp::Rect b = *button->GetComponent<sp::SpriteRenderer>()->WorldBounds();
        // World y grows upwards and screen y downwards, so the corner (x0, y1) becomes the upper
        // left one on the screen and (x1, y0) the lower right one.
        sp::Vec2 a = h.ScreenOf(sp::Vec3{b.x0, b.y1, 0}), c = h.ScreenOf(sp::Vec3{b.x1, b.y0, 0});
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && c.x <= 1920 && c.y <= 1080)
            << "clipped at frame " << h.engine->frame() << ": " << a.x << "," << a.y << " " << c.x << ","
            << c.y;
    }
    // Frames with the button hidden were skipped above; without more than 60 visible ones the
    // clipping check would prove little.
    ASSERT_GT(shown, 60);
    EXPECT_LT(target->transform.position().y, top - 100);

    tap(button);
    h.Run(1.7);
    EXPECT_FLOAT_EQ(target->transform.position().y, top) << "back up at the panda";
    EXPECT_FALSE(button->activeSelf());
    // The arrow works again.
    tap(arrow);
    h.Run(1.6);
    EXPECT_LT(target->transform.position().y, top - 100);
    EXPECT_TRUE(button->activeSelf());
}

// The down arrow goes once it has taken the child down: on the tiles screen no
// part of it shows on any screen from 4:3 to 21:9 (2520 x 1440 logical pixels
// round the safe area, where a 4:3 tablet's top rows would cut it in half),
// nor takes a touch; the green button that goes back up brings it back.
TEST(StartScene, OnTheTilesScreenTheDownArrowIsGoneAndComesBackWithTheWayUp) {
    Harness h(ProjectRoot());
    h.Load(0);
    h.Run(0.5);
    sp::SceneObject* arrow = h.engine->Find("ArrowButton");
    ASSERT_TRUE(arrow);
    auto tap = [&](sp::Vec2 at) {
        h.Tick(Harness::Finger(sp::FingerEvent::Down, at));
        h.Tick(Harness::Finger(sp::FingerEvent::Up, at));
    };
    // The arrow's drawn bounds on the screen, empty when it has no size.
    auto shows = [&] {
        sp::Rect b = *arrow->GetComponent<sp::SpriteRenderer>()->WorldBounds();
        sp::Vec2 a = h.ScreenOf(sp::Vec3{b.x0, b.y1, 0}), c = h.ScreenOf(sp::Vec3{b.x1, b.y0, 0});
        return c.x - a.x > 0.5f && c.y - a.y > 0.5f && c.x > -300 && a.x < 2220 && c.y > -180 && a.y < 1260;
    };
    EXPECT_TRUE(shows());
    const sp::Vec2 arrowAt = h.ScreenOf(*arrow);
    tap(arrowAt);
    h.Run(2.0);
    EXPECT_FALSE(shows()) << "the down arrow shows over the tiles";
    sp::SceneObject* button = h.engine->Find("StartButton");
    ASSERT_TRUE(button && button->activeInHierarchy());
    // A tap where the arrow would stand, at the top of a 4:3 screen, does nothing.
    const sp::Vec2 topOfTablet = h.ScreenOf(*arrow);
    const size_t seen = h.traced.size();
    tap({topOfTablet.x, -100});
    h.Run(0.5);
    for (size_t i = seen; i < h.traced.size(); ++i)
        EXPECT_NE(h.traced[i].value("name", ""), "MoveDown") << h.traced[i].dump();
    tap(h.ScreenOf(*button));
    h.Run(1.7);
    EXPECT_TRUE(shows()) << "the arrow is not back over the panda";
    EXPECT_NEAR(arrow->transform.localScale.x, 1.0f, 1e-4);
}
