// Pointer events on canvas elements: which element a press, drag, release,
// click and cancel reach with one or two fingers (also when one lifts and the
// next comes down in the same frame), the 2 mm before a press
// becomes a drag, and the checks on their bindings when a scene loads.
// Elements A and B bind their events to a recorder on themselves; a drag moves
// the element's pivot onto the pointer; only B binds a cancel.
#include "harness.h"
#include "platform/render/draw_list.h"
#include "platform/ui/ui.h"

#include <cmath>
#include <string>
#include <vector>

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

// Handlers bound in the scene data call Mark and Follow by their registered names, so `marks`
// holds the events in the order they fired.
class EventRecorder : public sp::Component {
  public:
    std::vector<std::string> marks;
    void Mark(std::string what) { marks.push_back(std::move(what)); }
    // Takes the pointer from the engine's input at the moment of the call, not from an argument.
    // It leaves no mark either, so a drag shows only in the element's position, never in `marks`.
    void Follow() { sp::SetCanvasPosition(gameObject(), sp::engine().input().pointerPosition()); }
};

/// A world collider's pointer callbacks.
class PressRecorder : public sp::Component {
  public:
    int presses = 0;
    void OnMouseDown() override { ++presses; }
};

// The Harness base is built first, then the component types are registered, and only then does
// scene 1 load. The load checks each binding against the registered operations, so loading before
// the registration would find neither "Mark" nor "Follow".
struct Scene : Harness {
    Scene() : Harness(FixtureRoot("canvas")) {
        sp::Registry::Get()
            .Add<EventRecorder>("EventRecorder")
            .Op("Mark", &EventRecorder::Mark)
            .Op("Follow", &EventRecorder::Follow);
        sp::Registry::Get().Add<PressRecorder>("PressRecorder");
        Load(1);
    }
    sp::SceneObject& Get(const std::string& name) {
        sp::SceneObject* found = engine->Find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    EventRecorder& Recorder(const std::string& name) { return *Get(name).GetComponent<EventRecorder>(); }
};

using K = sp::FingerEvent::Kind;
// One finger event. For an Up, `at` counts as much as for a Move, because a lift far from the
// press is itself a drag to that point.
struct Step {
    K kind;
    int finger;
    sp::Vec2 at;
    bool withNext = false; ///< comes in one frame with the next step
};
// The steps to play, then what must be left: the marks of each recorder and the final pivots. An
// element that nothing drags must end where it rests, at kA or kB.
struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> marksA, marksB;
    sp::Vec2 endA, endB;
    bool aHitsOff = false;
};

// The resting pivots of A and B. A drag puts the pivot on the pointer itself and keeps no grip
// offset: a press at {450, 500} dragged to {1000, 200} ends with A at exactly {1000, 200}.
constexpr sp::Vec2 kA{400, 540}, kB{1400, 540};

// A press turns into a drag at about 33.4 px from where it began. A slip from x = 400 to 420 is 20
// px and still clicks; a lift at {900, 300} is far past it and gives "up" in place of "click".
// Once begun, a drag stays one: coming back to kA still ends in "up". The first finger owns the
// gesture until it lifts, and a finger that came down meanwhile gets nothing even afterwards. A
// press that hits no element stays without one, even if the finger then slides onto A.
const Case kCases[] = {
    {"a tap clicks and is no drop", {{K::Down, 0, kA}, {K::Up, 0, kA}}, {"down", "click"}, {}, kA, kB},
    {"a slip under 2 mm is a tap",
     {{K::Down, 0, kA}, {K::Move, 0, {420, 540}}, {K::Up, 0, {420, 540}}},
     {"down", "click"},
     {},
     kA,
     kB},
    {"a lift far away with no move before it is a drag to the lift",
     {{K::Down, 0, kA}, {K::Up, 0, {900, 300}}},
     {"down", "up"},
     {},
     {900, 300},
     kB},
    {"a cancelled drag with no cancel bound ends like a lift",
     {{K::Down, 0, kA}, {K::Move, 0, {900, 300}}, {K::Cancel, 0, {900, 300}}},
     {"down", "up"},
     {},
     {900, 300},
     kB},
    {"a cancelled drag fires the cancel, no up and no click",
     {{K::Down, 0, kB}, {K::Move, 0, {1700, 900}}, {K::Cancel, 0, {1700, 900}}},
     {},
     {"down", "cancel"},
     kA,
     {1700, 900}},
    {"a cancelled tap fires nothing more", {{K::Down, 0, kB}, {K::Cancel, 0, kB}}, {}, {"down"}, kA, kB},
    {"a drag that leaves the element keeps it",
     {{K::Down, 0, {450, 500}}, {K::Move, 0, {900, 300}}, {K::Move, 0, {1000, 200}}, {K::Up, 0, {1000, 200}}},
     {"down", "up"},
     {},
     {1000, 200},
     kB},
    {"a drag over another element keeps the first",
     {{K::Down, 0, kA}, {K::Move, 0, kB}, {K::Up, 0, kB}},
     {"down", "up"},
     {},
     kB,
     kB},
    {"a long way back onto the element is no click",
     {{K::Down, 0, kA}, {K::Move, 0, {900, 900}}, {K::Move, 0, kA}, {K::Up, 0, kA}},
     {"down", "up"},
     {},
     kA,
     kB},
    {"a second finger moves no second element",
     {{K::Down, 0, kA},
      {K::Down, 1, kB},
      {K::Move, 1, {1700, 900}},
      {K::Move, 0, {600, 700}},
      {K::Up, 1, {1700, 900}},
      {K::Move, 0, {700, 800}},
      {K::Up, 0, {700, 800}}},
     {"down", "up"},
     {},
     {700, 800},
     kB},
    {"a second finger on the same element does not take it",
     {{K::Down, 0, kA},
      {K::Down, 1, {450, 560}},
      {K::Move, 1, {1700, 100}},
      {K::Up, 1, {1700, 100}},
      {K::Up, 0, kA}},
     {"down", "click"},
     {},
     kA,
     kB},
    {"a second finger left down after the first lifts drives nothing",
     {{K::Down, 0, kA}, {K::Down, 1, kB}, {K::Up, 0, kA}, {K::Move, 1, {1700, 900}}, {K::Up, 1, {1700, 900}}},
     {"down", "click"},
     {},
     kA,
     kB},
    {"a lift and the next finger's press in one frame: the drag ends where it lifted, then the press",
     {{K::Down, 0, kA},
      {K::Move, 0, {900, 300}},
      {K::Up, 0, {900, 300}, true},
      {K::Down, 1, kB},
      {K::Up, 1, kB}},
     {"down", "up"},
     {"down", "click"},
     {900, 300},
     kB},
    {"a picture with hits off lets the press through",
     {{K::Down, 0, {1480, 540}}, {K::Up, 0, {1480, 540}}},
     {},
     {"down", "click"},
     kA,
     kB},
    {"an element with hits off takes no press",
     {{K::Down, 0, kA}, {K::Move, 0, {900, 900}}, {K::Up, 0, kA}},
     {},
     {},
     kA,
     kB,
     true},
    {"a press on no element reaches none",
     {{K::Down, 0, {960, 100}}, {K::Move, 0, kA}, {K::Up, 0, kA}},
     {},
     {},
     kA,
     kB},
};

// Each case gets a new Scene, so marks, positions and finger state can't carry over from the case
// before.
TEST(CanvasPointerEvents, OneFingerDrivesOneElement) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Scene s;
        // Set before the first frame, since the press decides which element the finger holds.
        s.Get("A").GetComponent<sp::UIImage>()->raycastTarget = !c.aHitsOff;
        sp::InputFrame frame;
        for (const Step& st : c.steps) {
            frame.fingers.push_back({st.kind, st.finger, st.at});
            // The event stays in `frame` and goes out with the next step. A case must therefore
            // not end on a step with `withNext`, or its last events would never be ticked.
            if (st.withNext) continue;
            s.Tick(frame);
            // Emptied after the tick, or the next one would send the same events again.
            frame = {};
        }
        // Idle time before the checks, so that an event fired late would still show up as an extra
        // mark.
        s.Run(0.1);
        EXPECT_EQ(s.Recorder("A").marks, c.marksA);
        EXPECT_EQ(s.Recorder("B").marks, c.marksB);
        sp::Vec2 a = sp::CanvasPosition(s.Get("A")), b = sp::CanvasPosition(s.Get("B"));
        EXPECT_FLOAT_EQ(a.x, c.endA.x);
        EXPECT_FLOAT_EQ(a.y, c.endA.y);
        EXPECT_FLOAT_EQ(b.x, c.endB.x);
        EXPECT_FLOAT_EQ(b.y, c.endB.y);
    }
}

// Walks the pointer outwards from kA and checks after every move whether A stayed at rest or sits
// on the pointer.
TEST(CanvasPointerEvents, DragFiresOnEveryMovementPastTwoMillimetres) {
    Scene s;
    const float threshold =
        sp::CanvasPointerEvents::kDragThresholdMillimetres * sp::kPhoneLogicalPixelsPerMillimetre;
    // Pins the threshold that the distances below were picked for. They lie close on both sides of
    // it, at 31.6 px and 40 px, so with another pixel density they would test something else.
    ASSERT_NEAR(threshold, 33.4f, 0.1f);
    int drags = 0;
    s.Tick(Harness::Finger(K::Down, kA));
    const struct {
        sp::Vec2 to;
        bool drags;
    } moves[] = {
        {{410, 540}, false}, // 10 px: a slip, the picture stays
        {{430, 550}, false}, // 31.6 px
        {{440, 540}, true},  // 40 px: the drag begins, and this move is part of it
        {{440, 540}, true},  // held still: the picture stays on the pointer
        {{445, 530}, true},
    };
    for (const auto& m : moves) {
        sp::Vec2 before = sp::CanvasPosition(s.Get("A"));
        s.Tick(Harness::Finger(K::Move, m.to));
        sp::Vec2 after = sp::CanvasPosition(s.Get("A"));
        // Counts the moves that really shifted A. Three entries expect a drag, but the second
        // repeats {440, 540} and shifts nothing, so the total is 2.
        drags += after.x != before.x || after.y != before.y;
        // Before the threshold A must not creep at all. On crossing it A jumps the whole 40 px to
        // the pointer, not just the part beyond the threshold.
        const sp::Vec2 expected = m.drags ? m.to : kA;
        EXPECT_FLOAT_EQ(after.x, expected.x);
        EXPECT_FLOAT_EQ(after.y, expected.y);
    }
    s.Tick();                                   // held still: no drag
    s.Tick(Harness::Finger(K::Up, {445, 530})); // 45 px from the press: a drop, no click
    EXPECT_EQ(drags, 2);
    EXPECT_EQ(s.Recorder("A").marks, (std::vector<std::string>{"down", "up"}));
}

TEST(CanvasPointerEvents, TheElementBeingDraggedIsDrawnOverTheRestOfTheCanvas) {
    Scene s;
    // The index of the last quad whose centre is at `p`.
    auto lastQuadAt = [&](sp::Vec2 p) {
        // Built anew on each call, so the indices describe the canvas after the latest tick.
        sp::DrawList list;
        sp::BuildDrawList(*s.engine, list);
        int found = -1;
        for (size_t i = 0; i < list.quads.size(); ++i) {
            const sp::DrawQuad& q = list.quads[i];
            // Corners 0 and 2 are opposite each other, so their mean is the centre of the quad.
            const sp::Vec2 centre{(q.corner[0].x + q.corner[2].x) / 2, (q.corner[0].y + q.corner[2].y) / 2};
            // Later matches overwrite earlier ones, so where two quads share a centre the one
            // drawn on top wins. With no match the result stays -1.
            if (std::abs(centre.x - p.x) < 1 && std::abs(centre.y - p.y) < 1) found = int(i);
        }
        return std::pair{found, list.quads.size()};
    };
    // `count` is taken at rest and reused below as the index of the last quad plus one, so those
    // checks also rely on the drag adding and removing no quads.
    const auto [restingA, count] = lastQuadAt(kA);
    ASSERT_GE(restingA, 0);
    EXPECT_LT(size_t(restingA), count - 1); // at rest A keeps its place, under B
    s.Tick(Harness::Finger(K::Down, kA));
    EXPECT_EQ(lastQuadAt(kA).first, restingA); // pressed, not yet dragged
    s.Tick(Harness::Finger(K::Move, kB));
    EXPECT_EQ(size_t(lastQuadAt(kB).first), count - 1); // carried over B: drawn last
    s.Tick(Harness::Finger(K::Up, kB));
    // A and B now share the centre kB, and the index is that of the later one. A missing quad
    // would give -1, which as a size_t is the largest value and fails here too.
    EXPECT_LT(size_t(lastQuadAt(kB).first), count - 1); // let go: back in its place
}

TEST(CanvasPointerEvents, TheLiftPositionIsDraggedToBeforeTheUp) {
    Scene s;
    s.Tick(Harness::Finger(K::Down, kA));
    // 100 px from the press, so the drag is already under way when the flick arrives.
    s.Tick(Harness::Finger(K::Move, {500, 540}));
    sp::InputFrame flick; // the last move and the lift come in one frame
    // The lift lies beyond the last move. If the Up only ended the drag, A would be left at {700,
    // 600}.
    flick.fingers = {{K::Move, 0, {700, 600}}, {K::Up, 0, {760, 620}}};
    s.Tick(flick);
    sp::Vec2 a = sp::CanvasPosition(s.Get("A"));
    EXPECT_FLOAT_EQ(a.x, 760); // a flick is judged where the finger left
    EXPECT_FLOAT_EQ(a.y, 620);
    EXPECT_EQ(s.Recorder("A").marks, (std::vector<std::string>{"down", "up"}));
}

TEST(CanvasPointerEvents, APressAnElementTakesDoesNotReachTheWorldBehindIt) {
    Scene s;
    auto presses = [&](const char* name) { return s.Get(name).GetComponent<PressRecorder>()->presses; };
    const sp::Vec2 under = s.ScreenOf(s.Get("UnderA"));
    // The premise of the test: without the overlap, a count of 0 on the box would prove nothing
    // about A.
    ASSERT_TRUE(s.Get("A").GetComponent<sp::UIRect>()->ScreenRect().Contains(under)); // the box lies under A
    s.Tick(Harness::Finger(K::Down, under));
    s.Tick(Harness::Finger(K::Up, under));
    EXPECT_EQ(presses("UnderA"), 0);
    EXPECT_EQ(s.Recorder("A").marks, (std::vector<std::string>{"down", "click"}));
    // The counter-check: a box that no element covers does get its press, so the 0 above isn't due
    // to world presses failing altogether.
    const sp::Vec2 open = s.ScreenOf(s.Get("InTheOpen"));
    s.Tick(Harness::Finger(K::Down, open));
    s.Tick(Harness::Finger(K::Up, open));
    EXPECT_EQ(presses("InTheOpen"), 1);
}

TEST(CanvasPointerEvents, BadBindingsAreRefusedAtLoadNamingFileAndPath) {
    // The path within the scene file that all four errors share. An unknown operation adds "/op"
    // to point at the name, while a wrong argument is reported on the binding as a whole.
    const std::string at = ": /objects/0/children/0/components/3/onDrag/0";
    const struct {
        int scene;
        std::string error;
    } cases[] = {
        {2, "scenes/bad-op.json" + at + "/op: no component of object 'A' has an operation 'Folow'"},
        {3,
         "scenes/bad-missing-arg.json" + at + ": operation 'Mark' takes one argument, given as \"string\""},
        {4, "scenes/bad-wrong-arg.json" + at + ": operation 'Mark' takes one argument, given as \"string\""},
        {5, "scenes/bad-extra-arg.json" + at + ": operation 'Follow' takes no argument"},
    };
    // Scene 1 is running before the first bad load, and all four bad scenes are tried on the same
    // engine, so a refused load must also leave it fit for the next.
    Scene s;
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(s.engine->LoadSceneNow(c.scene, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(s.engine->activeSceneIndex(), 1); // the running scene stays
    }
}

} // namespace
