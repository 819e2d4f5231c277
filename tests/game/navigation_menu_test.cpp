// The start scene's menu on a small fixture: scene tiles and the 1.7 s load,
// the arrow button and its lock, the camera rig's persistence and keys, the
// clouds flag, the start button.
#include "game/navigation/fingers_touch.h"
#include "game/navigation/scene_organizer.h"
#include "game/navigation/start_scene.h"
#include "harness.h"
#include "platform/tween/tween.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

const std::string kRoot = FixtureRoot("navigation");

// Parses the trace lines of one kind into JSON, in the order they were written, so tests can index
// the first or last event.
std::vector<nlohmann::json> Events(const Harness& h, const std::string& ev) {
    std::vector<nlohmann::json> out;
    for (auto& line : h.Lines(ev))
        out.push_back(nlohmann::json::parse(line));
    return out;
}

/// Trace events of kind `ev` on `object` (or any object when empty) named `name` (or any).
int Count(const Harness& h, const std::string& ev, const std::string& object, const std::string& name = "") {
    int n = 0;
    for (auto& e : Events(h, ev))
        if ((object.empty() || e.value("object", "") == object) &&
            (name.empty() || e.value("name", "") == name))
            ++n;
    return n;
}

/// Taps the named object: finger down on one tick, up on the next. Returns the frame of the lift.
int64_t Tap(Harness& h, const std::string& object) {
    // The object must exist: the EXPECT reports a missing one but does not stop, and the next line
    // dereferences the pointer.
    sp::SceneObject* o = h.engine->Find(object);
    EXPECT_NE(o, nullptr) << object;
    sp::Vec2 at = h.ScreenOf(*o);
    h.Tick(Harness::Finger(sp::FingerEvent::Down, at));
    // Taken before the second tick, because frame() names the frame about to run. Load delays in
    // these tests are counted from this value.
    int64_t lift = h.engine->frame();
    h.Tick(Harness::Finger(sp::FingerEvent::Up, at));
    return lift;
}

// The keys are down for a single tick. The next tick carries an empty key list, so no key stays
// held between two calls.
void Key(Harness& h, std::vector<std::string> keys) {
    sp::InputFrame f;
    f.keys = std::move(keys);
    h.Tick(f);
}

/// Frames of the "scene" events, with the index loaded.
std::vector<std::pair<int64_t, int>> SceneLoads(const Harness& h) {
    std::vector<std::pair<int64_t, int>> out;
    for (auto& e : Events(h, "scene"))
        out.push_back({e["frame"].get<int64_t>(), e["index"].get<int>()});
    return out;
}

} // namespace

TEST(SceneOrganizer, TileLoadsItsSceneExactly1_7sLaterAndASecondTileIsIgnored) {
    Harness h(kRoot);
    h.Load(0);
    h.Tick();
    const int64_t lift = Tap(h, "Tile5");
    EXPECT_EQ(Count(h, "trigger", "Tile5", "Activate"), 1);
    // One sound line for the first tile. The same total is expected again after the second tap,
    // which shows that the locked tile stayed silent.
    EXPECT_EQ(h.Lines("sound").size(), 1u);
    EXPECT_TRUE(game::FingersTouchButtons::disableButton);

    h.Run(0.5);
    Tap(h, "Tile1");
    EXPECT_EQ(Count(h, "trigger", "Tile1"), 0) << "a second tile must not animate";
    EXPECT_EQ(h.Lines("sound").size(), 1u) << "nor sound";

    // 1.7 s are 102 frames. RunUntilFrame includes the frame it is given, so this stops after the
    // last frame without the load, and the single tick below runs frame lift + 102.
    h.RunUntilFrame(lift + 101);
    EXPECT_EQ(h.engine->activeSceneIndex(), 0) << "loaded before 1.7 s";
    h.Tick();
    EXPECT_EQ(h.engine->activeSceneIndex(), 5);
    // The first event is the test's own load of scene 0, so the tile's load is the one at index 1.
    ASSERT_EQ(SceneLoads(h).size(), 2u);
    EXPECT_EQ(SceneLoads(h)[1], (std::pair<int64_t, int>{lift + 102, 5}));
    h.Run(3);
    EXPECT_EQ(SceneLoads(h).size(), 2u) << "the second tile asked for nothing";
}

TEST(SceneOrganizer, EachLoadSceneOperationLoadsItsSceneOrStaysWhenTheIndexHasNone) {
    // The fixture's index has scenes 1, 2 and 5 besides 0.
    for (int n = 1; n <= 12; ++n) {
        Harness h(kRoot);
        h.Load(0);
        h.Tick();
        // No tile is tapped here, so the lock is set by hand. Without it the last check could not
        // tell whether a missing scene releases the buttons.
        game::FingersTouchButtons::disableButton = true;
        auto* organizer = game::SceneOrganizer::MyInstance();
        // Goes through the operation's name, the way scene data refers to it, so a number missing
        // from the registered names fails here.
        ASSERT_TRUE(h.engine->CallOperation(*organizer, "LoadScene" + std::to_string(n))) << n;
        h.Run(1.7); // the call counts as made on the frame about to run: it loads on the 103rd tick
        EXPECT_EQ(h.engine->activeSceneIndex(), 0) << n;
        h.Tick();
        const bool exists = n == 1 || n == 2 || n == 5;
        EXPECT_EQ(h.engine->activeSceneIndex(), exists ? n : 0) << n;
        // A missing scene leaves exactly one log line, and an existing one leaves none.
        EXPECT_EQ(h.Lines("log").size(), exists ? 0u : 1u) << n;
        if (!exists) {
            // The space after the number keeps, say, scene 1 from being found in a message about
            // scene 12.
            EXPECT_NE(h.Lines("log")[0].find("scene " + std::to_string(n) + " "), std::string::npos)
                << h.Lines("log")[0];
            EXPECT_FALSE(game::FingersTouchButtons::disableButton)
                << "a missing scene must not leave a dead screen";
        }
    }
}

TEST(SceneOrganizer, TwoPendingLoadsTheFirstToFireWinsAndTheOtherGoesWithTheOrganizer) {
    // The second request comes later, or on the same tick (both fall due together).
    for (double between : {0.5, 0.0}) {
        Harness h(kRoot);
        h.Load(0);
        h.Tick();
        // Both cases measure from the first request: due at asked + 102. The second is due 30
        // frames later, or on the same frame when nothing lies between.
        const int64_t asked = h.engine->frame();
        game::SceneOrganizer::MyInstance()->LoadSceneNumber(5);
        h.Run(between);
        game::SceneOrganizer::MyInstance()->LoadSceneNumber(1);
        // 240 frames reach well beyond the second request's due time, so a load that outlived the
        // organizer would show up as a third scene event.
        h.Run(4);
        ASSERT_EQ(SceneLoads(h).size(), 2u) << between;
        EXPECT_EQ(SceneLoads(h)[1], (std::pair<int64_t, int>{asked + 102, 5})) << between;
        EXPECT_EQ(h.engine->activeSceneIndex(), 5) << between;
    }
}

TEST(SceneOrganizer, MissingSceneKeepsTheChildInTheStartSceneWithTheButtonsEnabled) {
    Harness h(kRoot);
    h.Load(0);
    h.Tick();
    Tap(h, "Tile7");
    // The tile animates before anyone knows that its scene is missing. The failure comes with the
    // load 1.7 s later, and that is what frees the buttons for the second tap.
    EXPECT_EQ(Count(h, "trigger", "Tile7", "Activate"), 1);
    h.Run(2);
    EXPECT_EQ(h.engine->activeSceneIndex(), 0);
    EXPECT_EQ(h.Lines("log").size(), 1u);
    const int64_t lift = Tap(h, "Tile1");
    h.RunUntilFrame(lift + 102);
    EXPECT_EQ(h.engine->activeSceneIndex(), 1) << "another tile still works";
}

TEST(SceneOrganizer, TileOutsideOneToTwelveAnimatesLoadsNothingAndLocks) {
    Harness h(kRoot);
    h.Load(0);
    h.Tick();
    Tap(h, "Tile13");
    EXPECT_EQ(Count(h, "trigger", "Tile13", "Activate"), 1);
    EXPECT_EQ(h.Lines("sound").size(), 1u);
    Tap(h, "Arrow");
    EXPECT_EQ(Count(h, "trigger", "CameraTarget", "MoveDown"), 0) << "the tile locked the arrow";
    // Three seconds pass the 1.7 s of a normal load. The lock is still on afterwards, since no
    // load was asked for and so nothing failed that would release it.
    h.Run(3);
    EXPECT_EQ(SceneLoads(h).size(), 1u);
    EXPECT_TRUE(game::FingersTouchButtons::disableButton);
}

TEST(SceneOrganizer, AThirteenthGameTheIndexListsOpensFromItsTile) {
    // The navigation fixture with a scene 13 added to its index, nothing else.
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's copy.
    const fs::path root = fs::temp_directory_path() / ("sortplay-thirteen-" + std::to_string(getpid()));
    // Clears what an aborted run with the same process id may have left, so the copy starts from
    // an empty place.
    fs::remove_all(root);
    fs::copy(kRoot, root, fs::copy_options::recursive);
    nlohmann::json index = nlohmann::json::parse(std::ifstream(root / "scenes/index.json"));
    // The new entry reuses an existing scene file, so only the index decides whether tile 13 opens
    // something. Compare the test above, where the same tile loads nothing.
    index["scenes"].push_back({{"index", 13}, {"name", "Thirteen"}, {"file", "game.json"}});
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before the harness reads it.
    std::ofstream(root / "scenes/index.json") << index.dump();
    {
        // The inner block ends the harness before the directory it runs from is deleted.
        Harness h(root.string());
        h.Load(0);
        h.Tick();
        const int64_t lift = Tap(h, "Tile13");
        EXPECT_EQ(Count(h, "trigger", "Tile13", "Activate"), 1);
        h.RunUntilFrame(lift + 102);
        EXPECT_EQ(h.engine->activeSceneIndex(), 13);
        EXPECT_TRUE(h.Lines("log").empty());
    }
    fs::remove_all(root);
}

TEST(FingersTouchButtons, ArrowWorksOnceUntilReenabled) {
    Harness h(kRoot);
    h.Load(0);
    h.Tick();
    Tap(h, "Arrow");
    // One tap gives two triggers: the camera target starts its move down and the arrow plays its
    // own animation.
    EXPECT_EQ(Count(h, "trigger", "CameraTarget", "MoveDown"), 1);
    EXPECT_EQ(Count(h, "trigger", "Arrow", "button"), 1);
    ASSERT_EQ(Events(h, "sound").size(), 1u);
    EXPECT_EQ(Events(h, "sound")[0]["nr"], 1);
    EXPECT_EQ(Events(h, "sound")[0]["call"], "PlaySound");

    Tap(h, "Arrow");
    // The lock is shared in both directions: a tile locks the arrow and the arrow locks the tiles.
    Tap(h, "Tile1");
    EXPECT_EQ(Count(h, "trigger", "Arrow", "button"), 1) << "a locked arrow does nothing";
    EXPECT_EQ(Count(h, "trigger", "Tile1"), 0) << "the arrow locked the tiles";
    Tap(h, "Character");
    EXPECT_EQ(Count(h, "trigger", "Character", "activate"), 1) << "characters ignore the lock";
    EXPECT_TRUE(game::FingersTouchButtons::disableButton);

    // The camera's move ends with EnableButton (an animation event).
    h.Run(1.2);
    EXPECT_EQ(Count(h, "anim_event", "CameraTarget", "EnableButton"), 1);
    EXPECT_FALSE(game::FingersTouchButtons::disableButton);
    Tap(h, "Arrow");
    EXPECT_EQ(Count(h, "trigger", "Arrow", "button"), 2);

    // And the next start of the start scene unlocks them too.
    EXPECT_TRUE(game::FingersTouchButtons::disableButton);
    // The flag is static, so it outlives the scene and its objects. It is true at this point, and
    // only the scene's start-up can have cleared it one tick later.
    h.engine->LoadScene(0);
    h.Tick();
    EXPECT_FALSE(game::FingersTouchButtons::disableButton);

    // Called directly, not by a tap: this operation uses the one-shot voice and sound 0, unlike
    // the arrow's own PlaySound.
    h.engine->FindObjectOfType<game::FingersTouchButtons>()->PlayButtonSound();
    EXPECT_EQ(Events(h, "sound").back()["call"], "PlayOneShotSound");
    EXPECT_EQ(Events(h, "sound").back()["nr"], 0);
}

TEST(FingersTouchButtons, ArrowThatIsAlsoACharacterRunsBothInOneStep) {
    Harness h(kRoot);
    h.Load(0);
    h.Tick();
    const int64_t lift = Tap(h, "ArrowChar");
    std::vector<std::string> names;
    for (auto& e : Events(h, "trigger"))
        names.push_back(e["name"]);
    // The whole list is compared, so the order counts as well: the arrow's two triggers come
    // first, then the character's.
    EXPECT_EQ(names, (std::vector<std::string>{"MoveDown", "button", "activate"}));
    auto sounds = Events(h, "sound");
    ASSERT_EQ(sounds.size(), 2u);
    for (auto& s : sounds) {
        // Both calls belong to the frame of the lift. They ask for the same sound on the same clip
        // voice, which restarts it instead of layering it.
        EXPECT_EQ(s["frame"], lift);
        EXPECT_EQ(s["call"], "PlaySound") << "the second start replaces the first: heard once";
        EXPECT_EQ(s["nr"], 2);
    }
}

TEST(CameraRig, CloudsPlayOnEveryArrivalAfterAGameRaisedTheFlagNeverAtLaunch) {
    Harness h(kRoot);
    h.Load(0);
    h.Tick();
    // Looks the object up at each call, because scene loads between the checks may replace it and
    // a kept pointer would go stale.
    auto target = [&] { return &h.engine->Find("CameraTarget")->transform; };
    auto oneFollowTarget = [&] {
        auto& targets = sp::FollowCamera::Instance()->targets();
        // Compares object identity, not names. A leftover entry for an earlier CameraTarget would
        // fail even if the list held one entry.
        return targets.size() == 1 && targets[0].transform.get() == &target()->gameObject();
    };
    EXPECT_TRUE(oneFollowTarget());
    EXPECT_EQ(Count(h, "trigger", "Clouds", "activate"), 0) << "no clouds at launch";

    // A game that leaves without the flag (a canvas game): still no clouds.
    h.engine->LoadScene(1);
    h.Tick();
    h.engine->LoadScene(0);
    h.Tick();
    EXPECT_EQ(Count(h, "trigger", "Clouds", "activate"), 0);

    // A sprite-world game raises the flag on its way back.
    h.engine->LoadScene(1);
    h.Tick();
    // Adds a target that belongs to the game scene, so the later check proves that the return to
    // the start scene drops it again.
    sp::FollowCamera::Instance()->AddCameraTarget(&h.engine->Find("GameTarget")->transform);
    game::CameraTargetDontDestroy::Instance()->StartSceneClouds(true);
    h.engine->LoadScene(0);
    h.Tick();
    EXPECT_EQ(Count(h, "trigger", "Clouds", "activate"), 1);
    EXPECT_TRUE(oneFollowTarget());

    // The flag is never reset: every later arrival plays the clouds, also by key.
    h.engine->LoadScene(1);
    h.Tick();
    h.engine->LoadScene(0);
    h.Tick();
    EXPECT_EQ(Count(h, "trigger", "Clouds", "activate"), 2);
    h.engine->LoadScene(2);
    h.Tick();
    // The key takes a different way into scene 0 than the direct loads above, and must lead to the
    // same arrival: a third play and one follow target.
    Key(h, {"g"});
    EXPECT_EQ(h.engine->activeSceneIndex(), 0);
    EXPECT_EQ(Count(h, "trigger", "Clouds", "activate"), 3);
    EXPECT_TRUE(oneFollowTarget());
    EXPECT_TRUE(game::CameraTargetDontDestroy::Instance()->StartSceneClouds());
}

TEST(CameraRig, GAndHLoadScenes0And1FromAnySceneAndBothInOneFrameEndInScene1) {
    {
        Harness h(kRoot);
        h.Load(0);
        h.Tick();
        Key(h, {"h"});
        EXPECT_EQ(h.engine->activeSceneIndex(), 1);
        Key(h, {"g"});
        EXPECT_EQ(h.engine->activeSceneIndex(), 0);
        h.engine->LoadScene(2);
        h.Tick();
        // The count is taken first because earlier key presses have already added loads. Two keys
        // in one frame may add just one more.
        const size_t before = SceneLoads(h).size();
        Key(h, {"g", "h"});
        auto loads = SceneLoads(h);
        ASSERT_EQ(loads.size(), before + 1)
            << "0 is asked for first, then 1: the later request is the one that loads";
        EXPECT_EQ(loads.back().second, 1);
        h.Tick();
        // Cameras that persist across loads could pile up, so the rig is counted after several
        // changes of scene.
        EXPECT_EQ(h.engine->FindObjectsOfType<sp::Camera>().size(), 1u);
    }

    // A game scene run on its own has its own rig camera, with the keys.
    Harness alone(kRoot);
    alone.Load(1);
    alone.Tick();
    Key(alone, {"g"});
    EXPECT_EQ(alone.engine->activeSceneIndex(), 0);
    alone.Tick();
    EXPECT_EQ(alone.engine->FindObjectsOfType<sp::Camera>().size(), 1u) << "the start scene's copy gives way";
    EXPECT_EQ(alone.engine->FindObjectsOfType<game::CameraDontDestroyPos>().size(), 1u);
}

TEST(CameraTargetEventHelper, StartButtonOnOnlyInTheStartSceneOffEverywhere) {
    Harness h(kRoot);
    h.Load(0);
    h.Tick();
    // The pointer is used again after the scene change further down, which relies on the helper
    // persisting across loads.
    auto* helper = h.engine->FindObjectOfType<game::CameraTargetEventHelper>();
    sp::SceneObject* button = helper->startButton.get();
    ASSERT_NE(button, nullptr);
    helper->StartButtonOn();
    EXPECT_TRUE(button->activeSelf());
    helper->StartButtonOff();
    EXPECT_FALSE(button->activeSelf());

    h.engine->LoadScene(1);
    h.Tick();
    ASSERT_EQ(helper->startButton.get(), button) << "the button set outlives the start scene";
    helper->StartButtonOn();
    EXPECT_FALSE(button->activeSelf()) << "shown in a game scene";
    // Shown by hand, because StartButtonOn has no effect in this scene. Without it the last check
    // would pass on a button that was hidden anyway.
    button->SetActive(true);
    helper->StartButtonOff();
    EXPECT_FALSE(button->activeSelf());
}

TEST(MoveToHEre, StartButtonSlidesToY67From0_1sAfterTheCallKeepingXAndZ) {
    Harness h(kRoot);
    h.Load(0);
    h.Tick();
    sp::SceneObject* button = h.engine->FindObjectOfType<game::CameraTargetEventHelper>()->startButton.get();
    button->SetActive(true);
    // The start position is kept because only y may change, and x and z are compared with it at
    // the end.
    const sp::Vec3 start = button->transform.position();
    button->GetComponent<game::MoveToHEre>()->StartButton();
    // 0.1 s is 6 frames. The button rests through all six ticks and the seventh is the first to
    // move it.
    for (int i = 0; i < 6; ++i) {
        h.Tick();
        EXPECT_EQ(button->transform.position().y, start.y) << "moved before 0.1 s, tick " << i;
    }
    h.Tick();
    EXPECT_GT(button->transform.position().y, start.y);
    // After the tween's full default duration y must be exactly 67, so the tween has to finish on
    // its end value and not near it.
    h.Run(sp::Tweens::kDefaultDuration);
    EXPECT_EQ(button->transform.position().y, 67.0f);
    EXPECT_EQ(button->transform.position().x, start.x);
    EXPECT_EQ(button->transform.position().z, start.z);
}
