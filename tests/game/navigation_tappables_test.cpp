// Tappable objects of game scenes (FingersTouch, SpriteTouch) and the gesture
// mechanism the tap handlers share, on a small fixture scene.
#include "game/navigation/fingers_touch.h"
#include "game/navigation/tap_operation.h"
#include "harness.h"

#include <nlohmann/json.hpp>

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

constexpr int kTappables = 2;

struct Scene : Harness {
    Scene() : Harness(FixtureRoot("navigation")) {
        Load(kTappables);
        Tick();
    }
    // Walks all objects, so it also finds inactive ones such as the lamp before its first toggle.
    // A name that is not in the scene records a failure and yields null, which callers here
    // dereference, so tests must use names the fixture has.
    sp::SceneObject* Get(const std::string& name) {
        sp::SceneObject* found = nullptr;
        engine->ForEachObject([&](sp::SceneObject& o) {
            if (!found && o.name == name && !o.destroyed()) found = &o;
        });
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void Press(sp::Vec2 at) { Tick(Finger(sp::FingerEvent::Down, at)); }
    void Lift(sp::Vec2 at) { Tick(Finger(sp::FingerEvent::Up, at)); }
    void Tap(const std::string& name) {
        sp::Vec2 at = ScreenOf(*Get(name));
        Press(at);
        Lift(at);
    }
    // Counts over the whole trace so far, not since the last tap. An empty `object` or `key`
    // switches that filter off. `value` is compared as text; a key holding a number would make
    // e.value throw, which is why "nr" is read from the parsed line elsewhere.
    int Count(const std::string& ev, const std::string& object = "", const std::string& key = "",
              const std::string& value = "") const {
        int n = 0;
        for (auto& line : Lines(ev)) {
            auto e = nlohmann::json::parse(line);
            if (!object.empty() && e.value("object", "") != object) continue;
            if (!key.empty() && e.value(key, "") != value) continue;
            ++n;
        }
        return n;
    }
    int Sounds() const { return Count("sound", "AudioManager"); }
    int Tickles() const { return Count("panda", "Panda", "call", "PlayTickle"); }
};

} // namespace

TEST(FingersTouch, ToggleSwitchesOnOffOnAndSoundsOnlyOnASilentPlayer) {
    Scene s;
    sp::SceneObject* lamp = s.Get("Lamp");
    std::vector<bool> states;
    std::vector<int> sounds;
    // Sound 0 lasts 2 s: the second tap finds the player busy, the third silent again.
    for (double wait : {0.0, 0.5, 2.5}) {
        // The wait comes before the tap: taps fall at about 0, 0.5 and 3 seconds, and the sound
        // started by the first ends at about 2.
        s.Run(wait);
        s.Tap("Toggler");
        states.push_back(lamp->activeSelf());
        sounds.push_back(s.Sounds());
    }
    EXPECT_EQ(states, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(sounds, (std::vector<int>{1, 1, 2}));
}

TEST(FingersTouch, StateTaggedOneBlocksTheAnimationAndItsSoundButNotToggleOrTickle) {
    Scene s;
    s.Tap("Busy"); // toggles (sound 1, 0.1 s), animates, tickles
    EXPECT_EQ(s.Count("trigger", "Busy", "name", "Activate"), 1);
    EXPECT_EQ(s.Sounds(), 1) << "the animation's sound finds the toggle's still playing";
    EXPECT_EQ(s.Tickles(), 1);
    // 0.3 s is long enough for the 0.1 s toggle sound to end and for the animator to enter the
    // tagged state, so the second tap meets a silent player and a blocking state.
    s.Run(0.3);
    ASSERT_EQ(s.Get("Busy")->GetComponent<sp::Animator>()->currentStateTag(), "1");
    s.Tap("Busy");
    EXPECT_EQ(s.Count("trigger", "Busy", "name", "Activate"), 1) << "a state tagged \"1\" ignores taps";
    EXPECT_EQ(s.Sounds(), 2) << "the toggle still sounds on a silent player";
    EXPECT_EQ(s.Tickles(), 2);
    // Flag has been flipped twice, so off here proves the second tap toggled too.
    EXPECT_FALSE(s.Get("Flag")->activeSelf());
    s.Run(1.0);
    s.Tap("Busy");
    EXPECT_EQ(s.Count("trigger", "Busy", "name", "Activate"), 2) << "back in an untagged state";
}

TEST(FingersTouch, SwitchedPairTurnsOneOnAndTheOtherOff) {
    Scene s;
    s.Tap("Switcher");
    EXPECT_TRUE(s.Get("On")->activeSelf());
    EXPECT_FALSE(s.Get("Off")->activeSelf());
    EXPECT_EQ(s.Sounds(), 0);
}

TEST(SpriteTouch, ClickSoundsEveryTimeWithNoTagOrPlayingTest) {
    Scene s;
    // Both taps come within a few frames, so the clip from the first is still running at the
    // second: 2 taps times 2 sounds gives 4.
    for (int i = 0; i < 2; ++i)
        s.Tap("Pointer");
    EXPECT_FALSE(s.Get("Lamp2")->activeSelf()) << "on, then off";
    EXPECT_EQ(s.Count("trigger", "Pointer", "name", "Activate"), 2);
    EXPECT_EQ(s.Sounds(), 4) << "toggle and animation each play, over the 2 s clip";
}

TEST(TapHandler, OnlyATouchThatCameDownOnTheObjectCounts) {
    Scene s;
    sp::Vec2 on = s.ScreenOf(*s.Get("Toggler"));
    sp::Vec2 beside = on + sp::Vec2{120, 0};
    // Down beside, slide on, lift on it: nothing.
    s.Press(beside);
    // Four steps of 30 pixels take the finger from 120 beside the object to its centre; the
    // gesture still fails because its Down missed.
    for (int i = 1; i <= 4; ++i)
        s.Tick(Harness::Finger(sp::FingerEvent::Move, beside + (on - beside) * (i / 4.0f)));
    s.Lift(on);
    EXPECT_FALSE(s.Get("Lamp")->activeSelf());
    // Down on it, slide away, lift elsewhere: the tap counts.
    s.Press(on);
    for (int i = 1; i <= 4; ++i)
        s.Tick(Harness::Finger(sp::FingerEvent::Move, on + (beside - on) * (i / 4.0f)));
    s.Lift(beside);
    // The lamp was still off after the first gesture, so this one alone has switched it on.
    EXPECT_TRUE(s.Get("Lamp")->activeSelf());
}

TEST(TapHandler, ACancelledTouchIsNoTap) {
    Scene s;
    sp::Vec2 on = s.ScreenOf(*s.Get("Toggler"));
    s.Press(on);
    s.Tick(Harness::Finger(sp::FingerEvent::Cancel, on));
    EXPECT_FALSE(s.Get("Lamp")->activeSelf());
    EXPECT_EQ(s.Sounds(), 0);
    // A fresh tap on the same object shows that the cancelled finger left no press pending.
    s.Tap("Toggler");
    EXPECT_TRUE(s.Get("Lamp")->activeSelf()) << "the next tap works";
}

TEST(TapHandler, BringToFrontRaisesWhileTouchedAndRestoresAfter) {
    Scene s;
    auto* drawable = s.Get("Front")->GetComponent<sp::SpriteRenderer>();
    sp::Vec2 at = s.ScreenOf(*s.Get("Front"));
    s.Press(at);
    EXPECT_EQ(drawable->sortingOrder, 1000);
    s.Lift(at);
    EXPECT_EQ(drawable->sortingOrder, 3);
    // The lift also completes a tap, so raising the sprite does not swallow it.
    EXPECT_TRUE(s.Get("Lamp3")->activeSelf());
}

TEST(TapOperation, ATapCallsTheBoundOperationWithItsArgument) {
    Scene s;
    s.Tap("Speaker");
    auto played = s.Lines("sound");
    ASSERT_EQ(played.size(), 1u);
    auto e = nlohmann::json::parse(played[0]);
    EXPECT_EQ(e["call"], "PlaySound");
    EXPECT_EQ(e["nr"], 1);

    // A touch that slides onto the object, or a cancelled one, calls nothing.
    sp::Vec2 at = s.ScreenOf(*s.Get("Speaker"));
    s.Press(at + sp::Vec2{300, 0});
    s.Tick(Harness::Finger(sp::FingerEvent::Move, at));
    s.Lift(at);
    s.Press(at);
    s.Tick(Harness::Finger(sp::FingerEvent::Cancel, at));
    // Still the one line from the first tap: neither gesture added another.
    EXPECT_EQ(s.Lines("sound").size(), 1u);
}

TEST(TapOperation, AHomeControlWithoutAControllerLoadsTheStartScene) {
    Scene s;
    s.Tap("Home");
    // The test starts in scene 2, so index 0 can come only from the tap. The check is made one
    // frame after the lift.
    s.Tick();
    EXPECT_EQ(s.engine->activeSceneIndex(), 0);
}
