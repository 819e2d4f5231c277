// The small scripts test and CompareStringToObject on a fixture scene: test
// keeps its object under the first finger only, and stays put without one.
#include "harness.h"
#include "platform/ui/ui.h"

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {
constexpr int kFollow = 7;

// Builds the input of one frame from a list of events; an empty list is a frame in which no finger
// does anything new.
sp::InputFrame Fingers(std::vector<sp::FingerEvent> events) {
    sp::InputFrame f;
    f.fingers = std::move(events);
    return f;
}
} // namespace

TEST(FingerScripts, TestFollowsTheFirstFingerOnlyAndStaysWithoutOne) {
    using K = sp::FingerEvent;
    Harness h(FixtureRoot("canvas_games"));
    ASSERT_TRUE(h.Load(kFollow));
    sp::SceneObject* marker = h.engine->Find("Marker");
    h.Run(0.1);
    EXPECT_EQ(sp::CanvasPosition(*marker), (sp::Vec2{100, 100})) << "no finger: it stays";
    // The rows run in order on one scene and build on each other: a finger put down in one row
    // stays down until a later row lifts it. Finger 0 is the first finger throughout, so moving
    // finger 1 must not shift the marker.
    struct Step {
        const char* what;
        std::vector<K> events;
        sp::Vec2 expected;
    } steps[] = {
        {"first finger down", {{K::Down, 0, {300, 200}}}, {300, 200}},
        {"second finger down elsewhere", {{K::Down, 1, {1500, 900}}}, {300, 200}},
        {"the second finger moves", {{K::Move, 1, {1400, 800}}}, {300, 200}},
        {"the first finger moves", {{K::Move, 0, {640, 420}}}, {640, 420}},
        {"both lift", {{K::Up, 0, {640, 420}}, {K::Up, 1, {1400, 800}}}, {640, 420}},
        {"no finger", {}, {640, 420}},
    };
    for (const Step& s : steps) {
        h.Tick(Fingers(s.events));
        // A second frame without new events checks that the position holds, whether the finger is
        // resting or gone.
        h.Tick();
        EXPECT_EQ(sp::CanvasPosition(*marker), s.expected) << s.what;
    }
    EXPECT_TRUE(h.Errors().empty());
}
