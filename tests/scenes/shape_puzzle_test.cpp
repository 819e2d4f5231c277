// Scene 8 (the shape puzzle) from the project's own scene data: finished by
// autoplay for twenty seeds, reached from its start-scene tile, a way home,
// and the rules every game scene is made to for small hands.
#include "app/headless/runner.h"
#include "game/shapes/manager.h"
#include "harness.h"
#include "platform/core/library.h"
#include "platform/ui/ui.h"

#include <set>
#include <sstream>

using testing_support::Harness;
using testing_support::ProjectRoot;

namespace {

// Plays the shape puzzle in two ways: whole headless runs whose traces are counted, and a live
// engine that is tapped and measured. The trace helpers pick out objects switched on or off by the
// ending of their names, which makes those endings part of what the scene data must keep. The live
// tests share a harness that loads the library index before any scene.
constexpr int kShapePuzzle = 8;

bool EndsWith(const std::string& s, const std::string& tail) {
    // The length test must come first: with a shorter string the subtraction would wrap round and
    // compare would throw. For "StarEmpty" and "Empty" it compares from position 9 - 5 = 4.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

/// Objects of `active` events with `value` whose names end in `tail`, in order.
std::vector<std::string> Switched(const std::vector<nlohmann::json>& events, const std::string& tail,
                                  bool value) {
    std::vector<std::string> out;
    for (auto& e : Harness::Select(events, "active", {{"value", value}}))
        if (EndsWith(e["object"].get<std::string>(), tail)) out.push_back(e["object"]);
    return out;
}

struct ShapePuzzle : Harness {
    ShapePuzzle() : Harness(ProjectRoot()) { engine->library().LoadIndex(); }
    void Tap(sp::Vec2 at) {
        // Down and up go into separate ticks, so the engine sees a press in one frame and the
        // release in the next.
        Tick(Finger(sp::FingerEvent::Down, at));
        Tick(Finger(sp::FingerEvent::Up, at));
    }
};

} // namespace

TEST(ShapePuzzleScene, AutoplayPlacesAllNineShapesAndReturnsHomeForTwentySeeds) {
    std::set<std::string> orders;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        std::ostringstream trace;
        headless::RunOptions o;
        o.root = ProjectRoot();
        o.scene = kShapePuzzle;
        o.seed = seed;
        o.seconds = 120;
        o.autoplay = true;
        o.trace = &trace;
        headless::RunResult r = headless::Run(o);
        EXPECT_EQ(r.exitCode, 0) << "seed " << seed << ": " << r.message;
        EXPECT_TRUE(r.completed) << "seed " << seed;
        const auto events = testing_support::ParseTrace(trace.str());
        // Nine outlines filled, each with its placement animation and sound; nine throws.
        EXPECT_EQ(Switched(events, "Empty", false).size(), 9u) << "seed " << seed;
        EXPECT_EQ(Harness::Select(events, "trigger").size(), 9u) << "seed " << seed;
        EXPECT_EQ(Harness::Select(events, "state", {{"name", "Throw"}}).size(), 9u) << "seed " << seed;
        EXPECT_EQ(Harness::Select(events, "active", {{"object", "ConfettiWindow"}, {"value", true}}).size(),
                  1u)
            << "seed " << seed;
        std::string order;
        // Two letters per shape, in the order they are placed, make a key for the whole run;
        // shapes must differ in their first two letters to be told apart.
        for (const std::string& shape : Switched(events, "Anim", true))
            order += shape.substr(0, 2);
        orders.insert(order);
    }
    // Some of the twenty seeds may share an order; at least eleven different ones are required.
    EXPECT_GT(orders.size(), 10u) << "seeds throw the shapes in different orders";
}

TEST(ShapePuzzleScene, ItsTileOpensItAndTheHouseButtonLeadsHome) {
    ShapePuzzle s;
    s.Load(0);
    s.Run(1);
    s.Tap(s.ScreenOf(*s.engine->Find("ArrowButton")));
    s.Run(3);
    s.Tap(s.ScreenOf(*s.engine->Find("Tile8")));
    s.Run(2);
    ASSERT_EQ(s.engine->activeSceneIndex(), kShapePuzzle);
    s.Run(3); // the first shapes are parked
    sp::SceneObject* home = s.engine->Find("HomeButton");
    ASSERT_NE(home, nullptr);
    // The button is placed on the canvas, so its position comes from there and not through the
    // camera as for the tiles.
    const sp::Vec2 at = sp::CanvasPosition(*home);
    EXPECT_LT(at.x, 300);
    EXPECT_LT(at.y, 300);
    s.Tap(at);
    s.Tick();
    EXPECT_EQ(s.engine->activeSceneIndex(), 0);
}

TEST(ShapePuzzleScene, ShapesAreBigEnoughApartAndInsideTheSafeArea) {
    ShapePuzzle s;
    s.Load(kShapePuzzle);
    auto* board = s.engine->FindObjectOfType<game::Manager>();
    ASSERT_NE(board, nullptr);
    std::vector<sp::Rect> outlines;
    for (int i = 0; i < game::Manager::kShapes; ++i) {
        for (sp::SceneObject* o : {board->Shape(i), board->Outline(i)}) {
            sp::Rect r = o->GetComponent<sp::UIRect>()->ScreenRect();
            // The drawn picture is taken as 0.86 of the rectangle, so the shorter side must be at
            // least 200 / 0.86, about 233 pixels.
            EXPECT_GE(std::min(r.x1 - r.x0, r.y1 - r.y0) * 0.86f, 200) << o->name << ": at least 12 mm drawn";
            EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= 1920 && r.y1 <= 1080) << o->name;
        }
        outlines.push_back(board->Outline(i)->GetComponent<sp::UIRect>()->ScreenRect());
    }
    for (size_t a = 0; a < outlines.size(); ++a)
        for (size_t b = a + 1; b < outlines.size(); ++b) {
            const sp::Rect &p = outlines[a], &q = outlines[b];
            // Two rectangles are apart when one ends before the other begins on either axis;
            // touching edges pass, as with one ending at x 500 and the next starting there.
            EXPECT_TRUE(p.x1 <= q.x0 || q.x1 <= p.x0 || p.y1 <= q.y0 || q.y1 <= p.y0) << a << " and " << b;
        }
}
