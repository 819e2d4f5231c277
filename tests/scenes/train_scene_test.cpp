// Scene 7, the train, from the project's own scene data: it is reached from
// its tile, autoplay finishes it for twenty seeds, its animation events drive
// the train's moves, sounds and camera in order, and its pictures are big
// enough for the fixed 6-unit tolerance to cover half a picture on screen.
#include "app/headless/runner.h"
#include "game/sorting/sorting_pictures.h"
#include "harness.h"

#include <sstream>

using testing_support::Harness;
using testing_support::ProjectRoot;

namespace {

// The scene is tested two ways: by headless autoplay runs, judged by their result or the trace
// they write, and through a Harness that the test steps itself to measure objects and tap them.
// Autoplay and the picture test start at this index directly; the tile test starts at scene 0 and
// must end up here.
constexpr int kTrainScene = 7;

// Runs differ only in seed and trace. The caller owns the stream, which must outlive the run that
// writes to it.
headless::RunOptions Autoplay(uint32_t seed, std::ostream* trace = nullptr) {
    headless::RunOptions o;
    o.root = ProjectRoot();
    o.scene = kTrainScene;
    o.seed = seed;
    o.seconds = 90;
    o.autoplay = true;
    o.trace = trace;
    return o;
}

// A failed ASSERT leaves only this helper, and the calling test goes on with its next line.
void TapObject(Harness& h, const std::string& name) {
    sp::SceneObject* o = h.engine->Find(name);
    ASSERT_NE(o, nullptr) << name;
    // Taken once, before the press, so Down and Up land on the same point even if the object moves
    // in between.
    const sp::Vec2 at = h.ScreenOf(*o);
    h.Tick(Harness::Finger(sp::FingerEvent::Down, at));
    h.Tick(Harness::Finger(sp::FingerEvent::Up, at));
}

} // namespace

TEST(TrainScene, AutoplayFinishesItForTwentySeeds) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        headless::RunResult r = headless::Run(Autoplay(seed));
        // EXPECT rather than ASSERT, so one failing seed does not hide the results of those after
        // it.
        EXPECT_EQ(r.exitCode, 0) << "seed " << seed << ": " << r.message;
        EXPECT_TRUE(r.completed) << "seed " << seed;
    }
}

TEST(TrainScene, TheTrainsEventsComeInTheirOrder) {
    std::ostringstream out;
    ASSERT_EQ(headless::Run(Autoplay(4, &out)).exitCode, 0);
    std::vector<std::string> seen;
    int picturesShown = 0;
    for (const nlohmann::json& e : testing_support::ParseTrace(out.str())) {
        // An event without an object yields "", which passes neither filter below. "ev" has no
        // such default and must be present in each event.
        const std::string object = e.value("object", "");
        // Triggers and animation events go into one list, so their order relative to each other is
        // checked too.
        if (object == "TrainGame" && (e["ev"] == "trigger" || e["ev"] == "anim_event"))
            seen.push_back(e["name"]);
        // rfind from position 0 is a prefix test. This counts events, not distinct objects: a
        // picture activated twice would count twice.
        if (e["ev"] == "active" && object.rfind("t7_", 0) == 0) ++picturesShown;
    }
    const std::vector<std::string> expected = {"Trigger1",
                                               "PlaySoundTrain",
                                               "EnablePosGO2",
                                               "StopPlaySoundTrain", // first move
                                               "Trigger2",
                                               "PlaySoundTrain",
                                               "EnablePosGO3",
                                               "StopPlaySoundTrain", // second move
                                               "Final",
                                               "RemoveCam",
                                               "MoveCam",
                                               "PlaySoundTrain", // the run out
                                               "PlaySoundBrakeTrain",
                                               "StopPlaySoundTrain"};
    // The whole list must match, so an extra or repeated event fails as surely as a missing one.
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(picturesShown, 12) << "every sorted picture rides in its wagon";
}

TEST(TrainScene, PicturesAreBigAndTheToleranceCoversHalfOfOne) {
    Harness h(ProjectRoot());
    ASSERT_TRUE(h.Load(kTrainScene));
    h.Run(0.5);
    sp::Camera* cam = h.engine->mainCamera();
    // World sizes become screen pixels by this factor: at 0.05 units per pixel it is 20, and a
    // 6-unit tolerance spans 120 pixels.
    const float pixelsPerUnit = 1 / cam->UnitsPerPixel();
    const float tolerancePixels = game::FingersTouchMoving::kDropRule.toleranceX * pixelsPerUnit;
    int items = 0;
    for (auto* handler : h.engine->FindObjectsOfType<game::FingersTouchMoving>()) {
        auto bounds = handler->GetComponent<sp::SpriteRenderer>()->WorldBounds();
        ASSERT_TRUE(bounds);
        const float widthPixels = (bounds->x1 - bounds->x0) * pixelsPerUnit;
        const float heightPixels = (bounds->y1 - bounds->y0) * pixelsPerUnit;
        // Testing the smaller side holds both to 200 pixels. With the next check, the tolerance
        // must then be at least 100 pixels.
        EXPECT_GE(std::min(widthPixels, heightPixels), 200.0f) << handler->gameObject().parent()->name;
        EXPECT_GE(tolerancePixels, widthPixels / 2) << handler->gameObject().parent()->name;
        ++items;
    }
    // Also keeps the loop from passing on an empty list.
    EXPECT_EQ(items, 4) << "the first station's pictures; the others wait for the train";

    // The grab area covers the picture's pad and about 2 mm (33 logical pixels)
    // more on every side, and never reaches a neighbour's.
    std::vector<sp::Rect> grabs;
    for (auto* handler : h.engine->FindObjectsOfType<game::FingersTouchMoving>()) {
        // The grab box sits on the handler's own object, the pad on its parent.
        const sp::Rect grab = *handler->GetComponent<sp::BoxCollider2D>()->WorldBounds();
        const sp::Rect pad =
            *handler->gameObject().parent()->GetComponent<sp::SpriteRenderer>()->WorldBounds();
        // 30 pixels in world units, a little under the nominal 33 to leave room for rounding.
        const float margin = 30 / pixelsPerUnit;
        EXPECT_LE(grab.x0, pad.x0 - margin);
        EXPECT_GE(grab.x1, pad.x1 + margin);
        EXPECT_LE(grab.y0, pad.y0 - margin);
        EXPECT_GE(grab.y1, pad.y1 + margin);
        for (const sp::Rect& other : grabs)
            EXPECT_TRUE(grab.x0 >= other.x1 || grab.x1 <= other.x0 || grab.y0 >= other.y1 ||
                        grab.y1 <= other.y0);
        // Added only after its own check, so a box never meets itself and each pair is compared
        // once: six comparisons for four pictures. Boxes that merely touch pass.
        grabs.push_back(grab);
    }
}

TEST(TrainScene, ItsTileOpensIt) {
    Harness h(ProjectRoot());
    ASSERT_TRUE(h.Load(0));
    h.Run(1);
    TapObject(h, "ArrowButton");
    h.Run(3);
    // The tap aims at where the tile is at this moment, so it has to follow the arrow's tap and
    // the wait after it.
    TapObject(h, "Tile7");
    h.Run(2);
    EXPECT_EQ(h.engine->activeSceneIndex(), kTrainScene);
    EXPECT_EQ(h.engine->activeSceneName(), "TrainRide");
    // The start scene's camera stays, at this scene's scale and on its train.
    EXPECT_EQ(h.engine->mainCamera()->orthographicSize, 19.2f);
    h.Run(0.5);
    // The camera is asked for again after the scene change instead of being kept from before it.
    const sp::Vec3 cam = h.engine->mainCamera()->transform().position();
    EXPECT_EQ(cam.x, 0.0f);
    EXPECT_EQ(cam.y, 0.0f);
}
