// Tap, then tap, on every game scene the index lists: a whole game played by
// taps alone finishes and goes back to the start scene; a picture carried to
// its container by two taps is judged exactly as one dragged there and let
// go at the container's centre (the same events in the same frames after the
// release); picking up and putting down judge nothing and play nothing; a
// drag always wins over a hold; a hold ends quietly when its picture goes.
#include "app/headless/runner.h"
#include "game/shapes/manager.h"
#include "game/shared/carry.h"
#include "game/shared/drag_item.h"
#include "game/sorting/drag_family.h"
#include "harness.h"
#include "platform/camera/camera.h"
#include "platform/core/autoplay.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

using testing_support::GameScenes;
using testing_support::Harness;
using Json = nlohmann::json;

/// A picture ready to be moved and where it belongs, in logical pixels, as the autoplayer sees it.
struct Goal {
    bool ready = false;
    sp::Vec2 from, to;
};

/// The ready pictures in hierarchy order (the autoplayer takes the first).
std::vector<Goal> Goals(sp::Engine& e) {
    std::vector<Goal> out;
    sp::Camera* cam = e.mainCamera();
    if (!cam) return out;
    e.ForEachObject([&](sp::SceneObject& o) {
        if (!o.activeInHierarchy() || o.destroyed()) return;
        for (auto& c : o.components()) {
            if (!c->isActiveAndEnabled()) continue;
            Goal g;
            sp::Vec3 world;
            std::string piece;
            if (auto* t = dynamic_cast<sp::AutoplayTarget*>(c.get()); t && t->AutoplayGoal(world)) {
                const sp::Vec3 a = cam->WorldToScreenPoint(o.transform.position()),
                               b = cam->WorldToScreenPoint(world);
                g = {true, {a.x, a.y}, {b.x, b.y}};
            } else if (auto* t = dynamic_cast<sp::AutoplayCanvasTarget*>(c.get())) {
                g.ready = t->AutoplayCanvasDrag(g.from, g.to, piece);
            }
            if (g.ready) {
                out.push_back(g);
                return;
            }
        }
    });
    return out;
}

/// Ticks until a picture is ready and has sat still for a while (its slot's hop is over); -1 if none comes.
int64_t FirstReadyFrame(int scene, uint32_t seed) {
    Harness h(testing_support::ProjectRoot(), seed);
    if (!h.Load(scene)) return -1;
    for (int i = 0; i < 30 * 60; ++i) {
        if (!Goals(*h.engine).empty()) return h.engine->frame() + 30;
        h.Tick();
    }
    return -1;
}

void Tap(Harness& h, sp::Vec2 at) {
    h.Tick(Harness::Finger(sp::FingerEvent::Down, at));
    h.Tick(Harness::Finger(sp::FingerEvent::Up, at));
}

game::Carry& CarryOf(Harness& h) {
    game::Carry* carry = game::Carry::Of(*h.engine);
    EXPECT_NE(carry, nullptr);
    return *carry;
}

/// Loads `scene` and runs it to the frame before `ready`: the ready pictures then (none if it fails).
std::vector<Goal> ReadyScene(Harness& h, int scene, int64_t ready) {
    if (!h.Load(scene)) return {};
    h.RunUntilFrame(ready - 1);
    return Goals(*h.engine);
}

/// ReadyScene, then a tap on the first ready picture: the picture held (null if none).
game::DragItem* HoldFirstReady(Harness& h, int scene, int64_t ready, Goal* goal = nullptr) {
    const std::vector<Goal> goals = ReadyScene(h, scene, ready);
    if (goals.empty()) return nullptr;
    if (goal) *goal = goals.front();
    Tap(h, goals.front().from);
    return CarryOf(h).Held();
}

/// The trace from frame `from` for `seconds`, each line's frame counted from
/// `from`, without what only the input makes (the carry's own lines, the
/// canvas pointer's presses and lifts) and, with `withoutHint`, without the
/// idle hint's bookkeeping and hand (a touch pauses it, a picture put down
/// brings it back a second later, as after any touch that sorted nothing).
std::vector<Json> EventsFrom(const Harness& h, int64_t from, double seconds, bool withoutHint = false) {
    std::vector<Json> out;
    const int64_t to = from + int64_t(seconds * 60);
    for (Json e : h.traced) {
        const int64_t f = e["frame"].get<int64_t>();
        const std::string ev = e.value("ev", "");
        if (f < from || f >= to || ev == "carry" || ev == "canvas") continue;
        if (withoutHint && (ev == "hint" || e.value("object", "").find("HintHand") != std::string::npos))
            continue;
        e["frame"] = f - from;
        e.erase("t");
        out.push_back(e);
    }
    return out;
}

class Carry : public testing::TestWithParam<int> {};

std::string SceneName(const testing::TestParamInfo<int>& info) {
    return "Scene" + std::to_string(info.param);
}

} // namespace

TEST_P(Carry, AWholeGameByTapsAloneFinishesAndGoesBackToTheStartScene) {
    for (uint32_t seed : {1u, 7u}) {
        headless::RunOptions o;
        o.root = testing_support::ProjectRoot();
        o.scene = GetParam();
        o.seed = seed;
        o.seconds = 300;
        o.autoplay = true;
        o.autoplayTaps = true;
        o.fromTile = true;
        // Not one drag: every finger lifts where it came down.
        int64_t drags = 0;
        o.afterTick = [&](sp::Engine& e, int64_t) {
            for (const sp::Touch& t : e.input().touches())
                drags += t.position.x != t.startPosition.x || t.position.y != t.startPosition.y;
        };
        const headless::RunResult r = headless::Run(o);
        EXPECT_EQ(r.exitCode, 0) << "seed " << seed << ": " << r.message;
        EXPECT_TRUE(r.completed) << "seed " << seed;
        EXPECT_EQ(drags, 0) << "seed " << seed;
    }
}

TEST_P(Carry, TwoTapsJudgeThePictureAsADragLetGoAtTheContainersCentre) {
    const int scene = GetParam();
    const int64_t ready = FirstReadyFrame(scene, 3);
    ASSERT_GE(ready, 0) << "no picture became ready";
    const int64_t release = ready + 60; // the frame both drops are judged in
    enum Way { kDrag, kTaps, kDragWhileHeld };
    std::vector<Json> judged[3];
    for (Way way : {kDrag, kTaps, kDragWhileHeld}) {
        Harness h(testing_support::ProjectRoot(), 3);
        const std::vector<Goal> goals = ReadyScene(h, scene, ready);
        ASSERT_FALSE(goals.empty());
        const Goal g = goals.front();
        game::Carry& carry = CarryOf(h);
        if (way == kTaps) {
            h.RunUntilFrame(release - 41);
            Tap(h, g.from); // frames release - 40 and - 39: held
            ASSERT_NE(carry.Held(), nullptr) << "the tap did not pick the picture up";
            h.RunUntilFrame(release - 17);
            Tap(h, g.to); // lifts in frame release - 15; the glide takes 15 frames
            EXPECT_TRUE(carry.Gliding());
            h.RunUntilFrame(release);
        } else {
            if (way == kDragWhileHeld) {
                h.RunUntilFrame(release - 41);
                Tap(h, g.from);
                ASSERT_NE(carry.Held(), nullptr);
            }
            h.RunUntilFrame(release - 13);
            // Down in frame release - 12, a first move that begins the drag, ten more, the lift in `release`.
            h.Tick(Harness::Finger(sp::FingerEvent::Down, g.from));
            h.Tick(Harness::Finger(sp::FingerEvent::Move, g.from + sp::Vec2{40, 0}));
            EXPECT_EQ(carry.Held(), nullptr) << "a drag started while a picture was held kept the hold";
            for (int i = 1; i <= 10; ++i) {
                const float k = float(i) / 10;
                h.Tick(Harness::Finger(sp::FingerEvent::Move,
                                       g.from + sp::Vec2{40, 0} + (g.to - g.from - sp::Vec2{40, 0}) * k));
            }
            h.Tick(Harness::Finger(sp::FingerEvent::Up, g.to));
        }
        h.Run(3.0);
        EXPECT_TRUE(h.Errors().empty());
        EXPECT_EQ(carry.Held(), nullptr);
        judged[way] = EventsFrom(h, release, 3.0);
        EXPECT_FALSE(judged[way].empty()) << "way " << way << ": nothing came of the drop";
    }
    EXPECT_EQ(judged[kTaps], judged[kDrag]);
    EXPECT_EQ(judged[kDragWhileHeld], judged[kDrag]);
}

TEST_P(Carry, PickingUpAndPuttingDownJudgeNothingAndPlayNothing) {
    const int scene = GetParam();
    const int64_t ready = FirstReadyFrame(scene, 4);
    ASSERT_GE(ready, 0) << "no picture became ready";
    enum Down { kUntouched, kTapThePicture, kTapNothing, kTapTwoPictures };
    std::vector<Json> seen[4];
    for (Down way : {kUntouched, kTapThePicture, kTapNothing, kTapTwoPictures}) {
        Harness h(testing_support::ProjectRoot(), 4);
        const std::vector<Goal> goals = ReadyScene(h, scene, ready);
        ASSERT_FALSE(goals.empty());
        if (way == kTapTwoPictures && goals.size() < 2) {
            seen[way] = seen[kUntouched];
            continue;
        }
        game::Carry& carry = CarryOf(h);
        const sp::Vec2 at = goals.front().from;
        if (way != kUntouched) {
            Tap(h, at);
            game::DragItem* item = carry.Held();
            ASSERT_NE(item, nullptr) << "the tap did not pick the picture up";
            sp::Transform& held = item->Picture().transform;
            const sp::Vec3 place = item->ItemPlace();
            const sp::Vec3 scale = held.localScale / item->DragLookScale();
            h.Run(0.5);
            if (way == kTapThePicture) {
                Tap(h, at);
            } else if (way == kTapNothing) {
                Tap(h, {960, 30}); // over the top edge, far from every picture and container
            } else {
                Tap(h, goals[1].from); // another picture: held instead, this one put down
                EXPECT_NE(carry.Held(), nullptr);
                EXPECT_NE(carry.Held(), item);
                h.Run(0.5);
                Tap(h, goals[1].from);
            }
            EXPECT_EQ(carry.Held(), nullptr);
            h.Run(0.5);
            // Back where it was, at its own size.
            const sp::Vec3 now = item->ItemPlace();
            EXPECT_NEAR(now.x, place.x, 1e-3);
            EXPECT_NEAR(now.y, place.y, 1e-3);
            EXPECT_NEAR(held.localScale.x, scale.x, 1e-4);
            EXPECT_NEAR(held.localScale.y, scale.y, 1e-4);
        }
        h.RunUntilFrame(ready + 150);
        EXPECT_TRUE(h.Errors().empty());
        seen[way] = EventsFrom(h, ready, 2.5, true);
    }
    EXPECT_EQ(seen[kTapThePicture], seen[kUntouched]);
    EXPECT_EQ(seen[kTapNothing], seen[kUntouched]);
    EXPECT_EQ(seen[kTapTwoPictures], seen[kUntouched]);
}

INSTANTIATE_TEST_SUITE_P(Listed, Carry, testing::ValuesIn(GameScenes()), SceneName);

TEST_P(Carry, ATapAnywhereTheDropZoneTakesThePictureCarriesItThereAndNotJustOutside) {
    const int scene = GetParam();
    const int64_t ready = FirstReadyFrame(scene, 6);
    ASSERT_GE(ready, 0) << "no picture became ready";
    // Along x from the container's centre, in parts of its zone's reach: the box's
    // half width (inclusive) or the circle's radius (strict).
    for (float part : {0.9f, 1.1f}) {
        SCOPED_TRACE(testing::Message() << "at " << part << " of the zone's reach");
        Harness h(testing_support::ProjectRoot(), 6);
        Goal goal;
        game::DragItem* item = HoldFirstReady(h, scene, ready, &goal);
        ASSERT_NE(item, nullptr) << "no picture was picked up";
        game::Carry& carry = CarryOf(h);
        // The zone of the picture's own container (the one its goal is at).
        const auto* judge =
            dynamic_cast<const game::ReportsDropZones*>(h.engine->FindObjectOfType<game::Manager>());
        if (auto* self = dynamic_cast<const game::ReportsDropZones*>(item)) judge = self;
        ASSERT_NE(judge, nullptr);
        const game::DropZone* own = nullptr;
        std::vector<game::DropZone> zones = judge->DropZones();
        sp::Camera* cam = h.engine->mainCamera();
        auto screenOf = [&](const sp::SceneObject& o, sp::Vec3 offset) {
            if (item->Space() == game::DragSpace::Canvas) {
                const sp::Vec3 c = game::CanvasPlace(o) + offset;
                return sp::Vec2{c.x, c.y};
            }
            const sp::Vec3 s = cam->WorldToScreenPoint(o.transform.position() + offset);
            return sp::Vec2{s.x, s.y};
        };
        for (const game::DropZone& z : zones) {
            const sp::Vec2 at = screenOf(*z.container, {});
            if ((!z.item || z.item == &item->Picture()) && std::hypot(at.x - goal.to.x, at.y - goal.to.y) < 1)
                own = &z;
        }
        ASSERT_NE(own, nullptr) << "the picture reports no zone at its goal";
        const float reach = own->rule.toleranceX * part;
        Tap(h, screenOf(*own->container, {reach, 0, 0}));
        h.Run(1.0);
        std::vector<std::string> glidesTo;
        for (const Json& e : h.Events("carry", {{"event", "glide"}}))
            glidesTo.push_back(e["to"]);
        if (part < 1)
            EXPECT_EQ(glidesTo, std::vector<std::string>{own->container->name});
        else
            EXPECT_TRUE(std::find(glidesTo.begin(), glidesTo.end(), own->container->name) == glidesTo.end());
        EXPECT_EQ(carry.Held(), nullptr);
        EXPECT_TRUE(h.Errors().empty());
    }
}

TEST_P(Carry, AHoldEndsQuietlyWhenItsPictureGoesWithTheSceneOrAlone) {
    const int scene = GetParam();
    const int64_t ready = FirstReadyFrame(scene, 2);
    ASSERT_GE(ready, 0) << "no picture became ready";
    enum Ending { kSceneChange, kPictureDestroyed, kSwitchedOff };
    for (Ending ending : {kSceneChange, kPictureDestroyed, kSwitchedOff}) {
        SCOPED_TRACE(testing::Message() << "ending " << ending);
        Harness h(testing_support::ProjectRoot(), 2);
        game::DragItem* item = HoldFirstReady(h, scene, ready);
        ASSERT_NE(item, nullptr) << "no picture was picked up";
        game::Carry& carry = CarryOf(h);
        sp::Ref<sp::SceneObject> picture = item->Picture().ref();
        const size_t mark = h.traced.size();
        if (ending == kSceneChange) {
            sp::InputFrame g;
            g.keys.push_back("g"); // the start scene, at once
            h.Tick(g);
        } else if (ending == kPictureDestroyed) {
            h.engine->Destroy(picture.get());
        } else {
            picture->SetActive(false);
        }
        h.Run(0.5);
        EXPECT_EQ(carry.Held(), nullptr);
        EXPECT_EQ(h.engine->canvasElementOnTop(), nullptr);
        EXPECT_TRUE(h.Errors().empty());
        // Nothing judged: no sound of the drop, no bar step.
        for (size_t i = mark; i < h.traced.size(); ++i) {
            EXPECT_FALSE(Harness::Matches(h.traced[i], "fill", Json::object())) << h.lines[i];
            EXPECT_FALSE(Harness::Matches(h.traced[i], "sound", {{"nr", 0}})) << h.lines[i];
            EXPECT_FALSE(Harness::Matches(h.traced[i], "sound", {{"nr", 1}})) << h.lines[i];
        }
        if (ending == kSwitchedOff) {
            // Put down as it went: free to be picked up once it is back.
            picture->SetActive(true);
            h.Run(0.5);
            EXPECT_TRUE(item->Grabbable());
        }
        if (ending == kSceneChange) {
            // The next scene starts with nothing held, and taps there work as ever.
            EXPECT_EQ(h.engine->activeSceneIndex(), 0);
            sp::SceneObject* arrow = h.engine->Find("ArrowButton");
            ASSERT_NE(arrow, nullptr);
            Tap(h, h.ScreenOf(*arrow));
            EXPECT_EQ(carry.Held(), nullptr);
            EXPECT_TRUE(h.Errors().empty());
        }
    }
}

TEST(CarrySwitch, SwitchedOffTapsPickNothingUpAndTheCarryStillMovesPicturesForTheKeys) {
    Harness h(testing_support::ProjectRoot(), 1);
    ASSERT_TRUE(h.Load(1));
    game::Carry& carry = CarryOf(h);
    carry.enabled = false;
    std::vector<Goal> goals;
    for (int i = 0; i < 600 && goals.empty(); ++i, h.Tick())
        goals = Goals(*h.engine);
    ASSERT_FALSE(goals.empty());
    h.Run(0.5);
    Tap(h, goals.front().from);
    EXPECT_EQ(carry.Held(), nullptr);
    EXPECT_EQ(h.Count("carry"), 0u);
    // The keys' calls work whatever the switch says.
    std::vector<game::DragItem*> pictures = carry.Pictures();
    ASSERT_FALSE(pictures.empty());
    ASSERT_TRUE(carry.Hold(*pictures.front(), game::DragSource::Key));
    const std::vector<const sp::SceneObject*> containers = carry.Containers();
    ASSERT_EQ(containers.size(), 3u);
    ASSERT_TRUE(carry.CarryTo(*containers.front()));
    h.Run(1.0);
    EXPECT_EQ(carry.Held(), nullptr);
    EXPECT_EQ(h.Count("carry", {{"event", "release"}}), 1u);
    EXPECT_TRUE(h.Errors().empty());
}

TEST_P(Carry, ADragOfAGlidingPictureTakesItOverAndItIsJudgedOnce) {
    const int scene = GetParam();
    const int64_t ready = FirstReadyFrame(scene, 8);
    ASSERT_GE(ready, 0) << "no picture became ready";
    Harness h(testing_support::ProjectRoot(), 8);
    Goal goal;
    game::DragItem* item = HoldFirstReady(h, scene, ready, &goal);
    ASSERT_NE(item, nullptr) << "no picture was picked up";
    game::Carry& carry = CarryOf(h);
    Tap(h, goal.to);
    ASSERT_TRUE(carry.Gliding());
    h.Tick();
    h.Tick();
    // The finger comes down on the picture mid-glide and drags it the rest of the way.
    const sp::Vec3 place = item->ItemPlace();
    sp::Vec2 at{place.x, place.y};
    if (item->Space() == game::DragSpace::World) at = h.ScreenOf(place);
    const size_t mark = h.traced.size();
    h.Drag(at, goal.to);
    h.Run(2.0);
    std::vector<std::string> carried;
    for (const Json& e : h.Events("carry"))
        carried.push_back(e["event"]);
    EXPECT_EQ(carried, (std::vector<std::string>{"hold", "glide", "down"}));
    EXPECT_EQ(carry.Held(), nullptr);
    size_t steps = 0;
    for (size_t i = mark; i < h.traced.size(); ++i)
        steps += Harness::Matches(h.traced[i], "fill", Json::object());
    EXPECT_LE(steps, 1u) << "the bar stepped for one drop more than once";
    EXPECT_TRUE(h.Errors().empty());
}
