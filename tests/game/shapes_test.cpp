// The shape puzzle on a small board: nine shapes, their outlines along the
// top, three parking positions and a conveyor that throws copies from the
// bottom right. Shapes are dragged with scripted touches through their canvas
// pointer events, as a child drags them.
#include "game/shapes/transform_objects.h"
#include "harness.h"
#include "platform/ui/ui.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

const char* const kNames[] = {"Pentagon", "Square", "Triangle", "Rectangle", "Heart",
                              "Oval",     "Circle", "Star",     "Hexagon"};

// Opens scene 1 and keeps pointers to its two controllers. They belong to that scene, so a test
// that lets the game return to scene 0 must not use them afterwards.
struct Puzzle : Harness {
    explicit Puzzle(uint32_t seed = 1) : Harness(FixtureRoot("shapes"), seed) {
        Load(1);
        board = engine->Find("Board")->GetComponent<game::Manager>();
        conveyor = engine->Find("Conveyor")->GetComponent<game::TransformObjects>();
    }
    sp::SceneObject& Get(const std::string& name) {
        sp::SceneObject* found = nullptr;
        engine->ForEachObject([&](sp::SceneObject& o) {
            if (!found && o.name == name) found = &o;
        });
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    sp::Vec2 At(const std::string& name) { return sp::CanvasPosition(Get(name)); }
    /// The member parked at position n (1 to 3) and not yet placed, or -1.
    int ParkedAt(int n) {
        // A position counts as taken while an active shape hangs under "POSn" and is not yet
        // placed. Without the Placed check, a shape already on its outline could still be reported
        // as waiting there.
        const std::string pos = "POS" + std::to_string(n);
        for (int i = 0; i < game::Manager::kShapes; ++i) {
            sp::SceneObject* s = board->Shape(i);
            if (s->activeInHierarchy() && s->parent()->name == pos && !board->Placed(i)) return i;
        }
        return -1;
    }
    /// Runs until position n holds a shape (at most `seconds`).
    int WaitForShapeAt(int n, double seconds = 5) {
        // Checks before each tick, so a shape that is already there costs no frame. 5 seconds is
        // at most 300 ticks, and a timeout returns -1.
        for (int f = 0; f < int(seconds * 60) && ParkedAt(n) < 0; ++f)
            Tick();
        return ParkedAt(n);
    }
    /// A one-finger drag from `from` whose last movement and release are at `to`.
    void DragFinger(sp::Vec2 from, sp::Vec2 to, int frames = 6) {
        // A drag lasts frames + 2 frames: Down, the moves, Up. With 6 moves the finger passes 1/6,
        // 2/6 and so on of the way and reaches `to` before the release.
        Tick(Finger(sp::FingerEvent::Down, from));
        for (int i = 1; i <= frames; ++i)
            Tick(Finger(sp::FingerEvent::Move, from + (to - from) * (float(i) / float(frames))));
        Tick(Finger(sp::FingerEvent::Up, to));
    }
    void Place(int i) {
        DragFinger(sp::CanvasPosition(*board->Shape(i)), sp::CanvasPosition(*board->Outline(i)));
    }
    /// Trace events of a kind on an object: "active" ones switching it on.
    int Count(const std::string& ev, const std::string& object) const {
        int n = 0;
        for (auto& line : Lines(ev)) {
            auto e = nlohmann::json::parse(line);
            // Events without a "value" count as they are; those with one count just when it is
            // true, so an object switched on and off again adds 1.
            if (e.value("object", "") == object && (!e.contains("value") || e["value"] == true)) ++n;
        }
        return n;
    }
    int Throws() const {
        int n = 0;
        for (auto& line : Lines("state"))
            n += nlohmann::json::parse(line).value("name", "") == "Throw";
        return n;
    }

    game::Manager* board = nullptr;
    game::TransformObjects* conveyor = nullptr;
};

void ExpectAt(sp::Vec2 got, sp::Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
}

TEST(ShapePuzzle, DealsOneAfterAnotherParksEveryShapeOnceAndCompletesAfterTheNinth) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Puzzle p(seed);
        // 1.95 s stops 3 frames short of the first send at 2 s.
        p.Run(1.95);
        EXPECT_EQ(p.Throws(), 0) << "nothing is thrown before 2 s";
        // The first three shapes are dealt one after the other, never in parallel.
        std::vector<int> dealtAt;
        for (int n = 1; n <= 3; ++n) {
            ASSERT_GE(p.WaitForShapeAt(n), 0) << n;
            dealtAt.push_back(int(p.engine->frame()));
            for (int later = n + 1; later <= 3; ++later)
                EXPECT_EQ(p.ParkedAt(later), -1);
        }
        EXPECT_LT(dealtAt[0], dealtAt[1]);
        EXPECT_LT(dealtAt[1], dealtAt[2]);
        std::map<int, int> parked;
        int placed = 0;
        while (placed < 9) {
            // Takes the lowest occupied position, or runs one more frame when all three are
            // waiting for a copy. i is the shape's index on the board, not the position.
            int i = -1;
            for (int n = 1; n <= 3 && i < 0; ++n)
                i = p.ParkedAt(n);
            if (i < 0) {
                p.Tick();
                continue;
            }
            ++parked[i];
            EXPECT_FALSE(p.Get("Window").activeSelf()) << "placed " << placed;
            p.Place(i);
            ASSERT_TRUE(p.board->Placed(i));
            ++placed;
            ASSERT_LT(p.engine->time(), 60);
        }
        EXPECT_EQ(parked.size(), 9u);
        // A shape and its flying copy are separate objects, the copy named with "Anim" appended.
        // Both must have been switched on exactly once, so no shape is dealt twice.
        for (const char* name : kNames) {
            EXPECT_EQ(p.Count("active", std::string(name) + "Anim"), 1) << name << ": each copy flies once";
            EXPECT_EQ(p.Count("active", name), 1) << name << ": each shape is parked once";
        }
        EXPECT_EQ(p.Throws(), 9);
        p.Tick();
        ASSERT_TRUE(p.Get("Window").activeSelf())
            << "the first frame after the ninth placement shows the window";
        const double shownAt = p.engine->time();
        // The 7 s limit ends the loop if the scene never changes. The tolerance of 1.5 / 60 s
        // allows a frame and a half around the 6 s, since time advances in whole frames.
        while (p.engine->activeSceneIndex() == 1 && p.engine->time() < shownAt + 7)
            p.Tick();
        EXPECT_EQ(p.engine->activeSceneIndex(), 0);
        EXPECT_NEAR(p.engine->time() - shownAt, 6.0, 1.5 / 60);
        EXPECT_TRUE(p.Lines("sound").empty()) << "the board and the conveyor play no sound";
    }
}

TEST(ShapePuzzle, AReleaseCloserThan150PixelsPlacesTheShapeAnyOtherGoesHome) {
    // The distance is measured straight, not per axis, and the limit itself is outside: (90,
    // 119.9) is 149.92 away and is placed, (90, 120) is exactly 150 and goes home.
    const struct {
        sp::Vec2 offset;
        bool placed;
    } cases[] = {{{0, 0}, true},    {{149.9f, 0}, true}, {{0, -149.9f}, true}, {{90, 119.9f}, true},
                 {{150, 0}, false}, {{0, 150}, false},   {{90, 120}, false},   {{400, 300}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        Puzzle p;
        const int i = p.WaitForShapeAt(1, 4);
        ASSERT_GE(i, 0);
        sp::SceneObject& shape = *p.board->Shape(i);
        sp::SceneObject& outline = *p.board->Outline(i);
        // Grabbed at its edge: the centre still goes to the pointer.
        const sp::Vec2 grab = sp::CanvasPosition(shape) + sp::Vec2{70, 70};
        // If the 70 pixel grab offset were kept, a release at (150, 0) would leave the centre at
        // (80, -70), some 106 from the outline, and the shape would be placed instead of going
        // home.
        p.DragFinger(grab, sp::CanvasPosition(outline) + c.offset);
        EXPECT_EQ(p.board->Placed(i), c.placed);
        EXPECT_EQ(outline.activeSelf(), !c.placed);
        EXPECT_EQ(shape.GetComponent<sp::UIImage>()->raycastTarget, !c.placed);
        ExpectAt(sp::CanvasPosition(shape), c.placed ? sp::CanvasPosition(outline) : p.At("POS1"));
    }
}

TEST(ShapePuzzle, APlacedShapeIgnoresFurtherDrags) {
    Puzzle p;
    const int i = p.WaitForShapeAt(1, 4);
    ASSERT_GE(i, 0);
    p.Place(i);
    const sp::Vec2 placedAt = sp::CanvasPosition(*p.board->Shape(i));
    p.DragFinger(placedAt, {960, 900});
    ExpectAt(sp::CanvasPosition(*p.board->Shape(i)), placedAt);
}

TEST(ShapePuzzle, AFreedPositionIsSentANewShapeAndNoOther) {
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        Puzzle p;
        // All three positions have to be filled before counting, or a throw still due from the
        // opening deal would be mistaken for the replacement.
        for (int k = 1; k <= 3; ++k)
            ASSERT_GE(p.WaitForShapeAt(k), 0);
        p.Run(0.5);
        const int throws = p.Throws();
        p.Place(p.ParkedAt(n));
        // Place takes 8 frames, in which the conveyor already sends the replacement; just the
        // position that was freed may have a copy in flight.
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(p.conveyor->Flying(k) != nullptr, k == n) << k;
        EXPECT_EQ(p.Throws(), throws + 1);
        EXPECT_GE(p.WaitForShapeAt(n), 0);
        EXPECT_EQ(p.Throws(), throws + 1);
    }
}

TEST(ShapePuzzle, APoolOfTwoServesTwoPositionsAndCompletesWhenBothArePlaced) {
    Puzzle p;
    // Shrunk before the first frame runs, so the deal sees two shapes and position 3 has nothing
    // to receive.
    p.conveyor->shapeObjects.resize(2);
    ASSERT_GE(p.WaitForShapeAt(1), 0);
    ASSERT_GE(p.WaitForShapeAt(2), 0);
    p.Run(2);
    EXPECT_EQ(p.ParkedAt(3), -1);
    EXPECT_EQ(p.conveyor->Flying(3), nullptr);
    p.Place(p.ParkedAt(1));
    p.Run(1);
    EXPECT_FALSE(p.Get("Window").activeSelf());
    p.Place(p.ParkedAt(2));
    p.Tick();
    EXPECT_TRUE(p.Get("Window").activeSelf());
}

TEST(ShapePuzzle, FlightsLandExactlyOrNeverWithSpeedZero) {
    // At 60 frames a second, speed 3600 moves a copy 60 units a frame: 600 takes 10 frames, 610
    // needs an eleventh. At speed 0 a copy lands if it already starts closer than the arrival
    // distance, which lies above 0.19 and no higher than 0.2.
    const struct {
        const char* name;
        float speed;
        sp::Vec2 copyOffsetFromPos1; // where every copy starts, from position 1
        int arrivalFrames;           // frames after the send; -1: never
    } cases[] = {
        {"from 0.1 away, at speed 0, in the first frame", 0, {0.1f, 0}, 1},
        {"from 0.19 away, at speed 0, in the first frame", 0, {0, 0.19f}, 1},
        {"from 0.2 away, at speed 0, never", 0, {0.2f, 0}, -1},
        {"from far away at speed 0, never", 0, {1200, 200}, -1},
        {"from 600 away at 60 per frame, in ten frames", 3600, {600, 0}, 10},
        {"from 610 away at 60 per frame, in eleven frames", 3600, {0, 610}, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Puzzle p;
        p.conveyor->speed = c.speed;
        // The deal is random, so all nine copies get the same start.
        for (const char* name : kNames)
            sp::SetCanvasPosition(p.Get(std::string(name) + "Anim"), p.At("POS1") + c.copyOffsetFromPos1);
        p.RunUntilFrame(119); // the send at 2 s runs in frame 120, after the frame updates
        p.Tick();
        ASSERT_NE(p.conveyor->Flying(1), nullptr);
        int frames = 0;
        while (p.ParkedAt(1) < 0 && frames < 600) {
            p.Tick();
            ++frames;
        }
        if (c.arrivalFrames < 0) {
            EXPECT_EQ(p.ParkedAt(1), -1);
            // startBool is still false although a copy was sent; in the arriving cases it is true
            // once the copy has landed.
            EXPECT_FALSE(p.conveyor->startBool);
            EXPECT_FALSE(p.Get("Window").activeSelf());
        } else {
            EXPECT_EQ(frames, c.arrivalFrames);
            EXPECT_TRUE(p.conveyor->startBool);
            EXPECT_FALSE(p.conveyor->IsEmpty());
        }
    }
}

TEST(ShapePuzzle, CompletionWaitsForCopiesInTheAir) {
    Puzzle p;
    for (int k = 1; k <= 3; ++k)
        ASSERT_GE(p.WaitForShapeAt(k), 0);
    // Slowed after the first three are parked, to 5 units a frame. This gives the state where
    // every position is empty but the pool is not finished, so empty positions alone must not
    // decide completion.
    p.conveyor->speed = 300; // the new copies take seconds to arrive
    for (int k = 1; k <= 3; ++k)
        p.Place(p.ParkedAt(k));
    EXPECT_TRUE(p.conveyor->IsEmpty() && p.conveyor->IsEmpty2() && p.conveyor->IsEmpty3());
    p.Run(0.5);
    EXPECT_FALSE(p.Get("Window").activeSelf()) << "three copies are still on their way";
    EXPECT_FALSE(p.conveyor->Completed());
    // The three copies in the air are three different ones.
    EXPECT_NE(p.conveyor->Flying(1), p.conveyor->Flying(2));
    EXPECT_NE(p.conveyor->Flying(2), p.conveyor->Flying(3));
    EXPECT_NE(p.conveyor->Flying(1), p.conveyor->Flying(3));
}

TEST(ShapePuzzle, AShapeDraggedBeforeItIsParkedGoesBackToWhereItStarted) {
    Puzzle p;
    sp::SceneObject& shape = p.Get("Star");
    const sp::Vec2 start = sp::CanvasPosition(shape);
    // Switched on by hand, this shape was never dealt and has no parking position, so home is the
    // place it had before the drag.
    shape.SetActive(true);
    p.DragFinger(start, {900, 600});
    ExpectAt(sp::CanvasPosition(shape), start);
}

} // namespace
