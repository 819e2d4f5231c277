// One switch, or keys, on the project's scenes: the ring comes with the first
// key and never with touches, visits the choices left to right in rows with
// the home control last, moves on by itself at the grown-ups' pace, holds and
// carries pictures through the carry, puts one back with Escape, and plays
// every game from its tile to its end and home with keys alone.
#include "app/headless/runner.h"
#include "app/web/web_keys.h"
#include "game/navigation/key_scan.h"
#include "game/shared/carry.h"
#include "game/shared/drag_item.h"
#include "harness.h"

#include <cmath>
#include <map>

using game::KeyScan;
using testing_support::Harness;
using testing_support::ProjectRoot;

namespace {

using Kind = sp::FingerEvent::Kind;

KeyScan& Scan(Harness& h) {
    return *KeyScan::Of(*h.engine);
}

void Key(Harness& h, const std::string& key) {
    sp::InputFrame f;
    f.keys.push_back(key);
    h.Tick(f);
}

bool RingExists(Harness& h) {
    bool found = false;
    h.engine->ForEachObject([&](sp::SceneObject& o) { found = found || o.name == "ScanRing"; });
    return found;
}

std::string RingName(Harness& h) {
    const sp::SceneObject* on = Scan(h).RingOn();
    return on ? on->name : "";
}

std::vector<std::string> Names(const std::vector<KeyScan::Choice>& choices) {
    std::vector<std::string> out;
    for (const auto& c : choices)
        out.push_back(c.object ? c.object->name : "");
    return out;
}

/// Every pair out of reading order: a choice clearly above one before it, or
/// left of one before it in the same row; and the home control not last.
std::vector<std::string> OutOfOrder(const std::vector<KeyScan::Choice>& choices) {
    std::vector<std::string> faults;
    for (size_t i = 0; i < choices.size(); ++i) {
        const bool home = choices[i].kind == KeyScan::Kind::Home;
        if (home && i + 1 != choices.size()) faults.push_back("home not last");
        if (home) continue;
        for (size_t j = i + 1; j < choices.size(); ++j) {
            if (choices[j].kind == KeyScan::Kind::Home) continue;
            const sp::Vec2 a = choices[i].Centre(), b = choices[j].Centre();
            if (b.y < a.y - KeyScan::kRowPixels ||
                (std::fabs(a.y - b.y) < KeyScan::kRowPixels / 2 && b.x < a.x))
                faults.push_back(choices[i].object->name + " before " + choices[j].object->name);
        }
    }
    return faults;
}

/// The judgement a drop leaves in the trace: sounds, the panda, the bar.
size_t Judgements(Harness& h, size_t from = 0) {
    size_t n = 0;
    for (size_t i = from; i < h.traced.size(); ++i) {
        const auto& e = h.traced[i];
        const std::string ev = e.value("ev", "");
        const std::string object = e.value("object", "");
        n += ev == "sound" || ev == "fill" || (ev == "trigger" && object.find("Panda") != std::string::npos);
    }
    return n;
}

/// Runs until the scene's pictures can be chosen (dealt, thrown in), at most `seconds`.
bool UntilPictures(Harness& h, double seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) {
        if (!game::Carry::Of(*h.engine)->Pictures().empty()) return true;
        h.Tick();
    }
    return false;
}

} // namespace

TEST(KeyScan, TheShellsGiveTheScannerItsKeys) {
    // The browser's KeyboardEvent.key values of the keys a switch or a keyboard sends.
    const std::map<std::string, std::string> browser = {
        {" ", "space"},          {"Enter", "return"}, {"Tab", "tab"},        {"ArrowLeft", "left"},
        {"ArrowRight", "right"}, {"ArrowUp", "up"},   {"ArrowDown", "down"}, {"Escape", "escape"},
    };
    for (const auto& [key, name] : browser) {
        EXPECT_EQ(web::GameKeyName(key), name) << key;
        EXPECT_TRUE(KeyScan::TakesKey(name)) << name;
    }
    // The page keeps Space, Tab and the arrows from the browser (no scrolling, no focus lost).
    for (const char* kept : {"space", "tab", "left", "right", "up", "down"})
        EXPECT_TRUE(web::PageKeepsKey(kept)) << kept;
    for (const char* left : {"g", "h", "f5", "f11", "escape", "return", "back"})
        EXPECT_FALSE(web::PageKeepsKey(left)) << left;
    // Keys the game has other uses for are not the scanner's.
    for (const char* other : {"g", "h", "back", "f11", "left shift"})
        EXPECT_FALSE(KeyScan::TakesKey(other)) << other;
}

TEST(KeyScan, TheStartSceneScansTheArrowThenTheTilesInTheirOrderAndAPressIsATap) {
    Harness h(ProjectRoot());
    h.Load(0);
    h.Run(1.0);
    EXPECT_FALSE(RingExists(h)) << "nothing of the scanner's before a key";
    // The first key only brings the ring up, on the one choice of the first view.
    Key(h, "space");
    EXPECT_TRUE(Scan(h).scanning());
    EXPECT_EQ(Names(Scan(h).Choices()), std::vector<std::string>{"ArrowButton"});
    EXPECT_EQ(RingName(h), "ArrowButton");
    h.Tick();
    EXPECT_TRUE(Scan(h).RingShown());
    EXPECT_EQ(h.Count("trigger", {{"name", "MoveDown"}}), 0u);
    // A press does what a tap on the arrow does.
    Key(h, "return");
    EXPECT_EQ(h.Count("trigger", {{"object", "CameraTarget"}, {"name", "MoveDown"}}), 1u);
    EXPECT_EQ(h.Count("trigger", {{"object", "ArrowButton"}, {"name", "button"}}), 1u);
    h.Run(2.5);
    std::vector<std::string> tiles;
    for (int n = 1; n <= 12; ++n)
        tiles.push_back("Tile" + std::to_string(n));
    const auto choices = Scan(h).Choices();
    EXPECT_EQ(Names(choices), tiles) << "left to right, the top row first";
    EXPECT_TRUE(OutOfOrder(choices).empty());
    // At the grown-ups' pace the ring moves on by itself, from the last back to the first.
    Key(h, "left"); // the wait starts again from this key
    const std::string first = RingName(h);
    const int start = int(std::find(tiles.begin(), tiles.end(), first) - tiles.begin());
    ASSERT_LT(start, 12);
    const int ticks = h.engine->settings().get().ScanTicks();
    ASSERT_EQ(ticks, 90);
    for (int step = 1; step <= 13; ++step) {
        for (int i = 0; i < ticks - 1; ++i)
            h.Tick();
        EXPECT_EQ(RingName(h), tiles[size_t((start + step - 1) % 12)]) << "not yet, step " << step;
        h.Tick();
        EXPECT_EQ(RingName(h), tiles[size_t((start + step) % 12)]) << "step " << step;
    }
    // Tab, right and down go on; left and up go back.
    const std::string at = RingName(h);
    Key(h, "tab");
    Key(h, "right");
    Key(h, "down");
    Key(h, "up");
    Key(h, "left");
    EXPECT_EQ(RingName(h),
              tiles[size_t((std::find(tiles.begin(), tiles.end(), at) - tiles.begin() + 1) % 12)]);
    // Onto tile 3 and press: its game opens as after a tap, and the ring goes along.
    while (RingName(h) != "Tile3")
        Key(h, "tab");
    Key(h, "space");
    for (int i = 0; i < 180 && h.engine->activeSceneIndex() == 0; ++i)
        h.Tick();
    EXPECT_EQ(h.engine->activeSceneIndex(), 3);
    EXPECT_TRUE(Scan(h).scanning());
}

TEST(KeyScan, TheScanSpeedIsTheGrownUpsSetting) {
    for (float seconds : sp::Settings::kScanSecondChoices) {
        Harness h(ProjectRoot());
        sp::Settings s;
        s.scanSeconds = seconds;
        h.engine->settings().Load(s);
        h.Load(0);
        h.Run(0.5);
        Key(h, "tab");
        Key(h, "space");
        h.Run(2.5);
        Key(h, "tab");
        const std::string before = RingName(h);
        const int64_t from = h.engine->frame();
        while (RingName(h) == before && h.engine->frame() - from < 600)
            h.Tick();
        EXPECT_EQ(h.engine->frame() - from, int64_t(std::lround(seconds * 60))) << seconds << " s";
    }
}

TEST(KeyScan, TouchPlayNeverShowsARingAndATouchTakesItAwayUntilTheNextKey) {
    for (int scene : testing_support::GameScenes()) {
        Harness h(ProjectRoot());
        h.Load(scene);
        headless::InputScript script;
        headless::Autoplay autoplay;
        bool ring = false;
        for (int i = 0; i < 300 * 60 && h.engine->activeSceneIndex() == scene; ++i) {
            autoplay.Plan(*h.engine, script, h.engine->frame());
            h.Tick(script.Frame(h.engine->frame()));
            ring = ring || Scan(h).scanning() || RingExists(h);
        }
        EXPECT_EQ(h.engine->activeSceneIndex(), 0) << "scene " << scene << " finished by drags";
        EXPECT_FALSE(ring) << "scene " << scene;
    }
    Harness h(ProjectRoot());
    h.Load(1);
    h.Run(3.0);
    Key(h, "down");
    h.Tick();
    EXPECT_TRUE(Scan(h).RingShown());
    h.Tick(Harness::Finger(Kind::Down, {100, 100}));
    h.Tick(Harness::Finger(Kind::Up, {100, 100}));
    EXPECT_FALSE(Scan(h).scanning());
    EXPECT_FALSE(Scan(h).RingShown());
    Key(h, "down");
    h.Tick();
    EXPECT_TRUE(Scan(h).RingShown());
}

TEST(KeyScan, ScanningOrderIsStableLeftToRightTopToBottomHomeLast) {
    for (int scene : testing_support::GameScenes()) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        Harness h(ProjectRoot());
        sp::Settings fast;
        fast.scanSeconds = 1.0f;
        h.engine->settings().Load(fast);
        h.Load(scene);
        ASSERT_TRUE(UntilPictures(h, 12));
        h.Run(2.0); // every slot dealt
        Key(h, "tab");
        const auto pictures = Scan(h).Choices();
        ASSERT_GE(pictures.size(), 2u);
        EXPECT_EQ(pictures.back().kind, KeyScan::Kind::Home);
        for (size_t i = 0; i + 1 < pictures.size(); ++i)
            EXPECT_EQ(pictures[i].kind, KeyScan::Kind::Picture) << pictures[i].object->name;
        EXPECT_EQ(OutOfOrder(pictures), std::vector<std::string>{});
        // The ring visits them in that order, twice over, and the order stays.
        const std::vector<std::string> names = Names(pictures);
        EXPECT_EQ(RingName(h), names[0]);
        for (size_t step = 1; step <= 2 * names.size(); ++step) {
            h.Run(1.0);
            EXPECT_EQ(RingName(h), names[step % names.size()]) << "step " << step;
            EXPECT_EQ(Names(Scan(h).Choices()), names) << "step " << step;
        }
        // Held, the ring goes over the containers, in the same order, home last.
        while (Scan(h).Choices().front().kind == KeyScan::Kind::Picture && RingName(h) != names[0])
            Key(h, "tab");
        Key(h, "space");
        ASSERT_NE(game::Carry::Of(*h.engine)->Held(), nullptr);
        const auto containers = Scan(h).Choices();
        ASSERT_GE(containers.size(), 2u);
        EXPECT_EQ(containers.back().kind, KeyScan::Kind::Home);
        for (size_t i = 0; i + 1 < containers.size(); ++i)
            EXPECT_EQ(containers[i].kind, KeyScan::Kind::Container) << containers[i].object->name;
        EXPECT_EQ(OutOfOrder(containers), std::vector<std::string>{});
        EXPECT_EQ(RingName(h), containers[0].object->name) << "the containers from their first";
    }
}

TEST(KeyScan, EscapePutsTheHeldPictureBackWithNoJudgement) {
    // One scene of each kind: slot, multi, sizes, train, shapes, canvas slot, canvas multi.
    for (int scene : {1, 2, 3, 7, 8, 9, 10}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        Harness h(ProjectRoot());
        h.Load(scene);
        ASSERT_TRUE(UntilPictures(h, 12));
        h.Run(2.0);
        Key(h, "tab");
        sp::SceneObject* picture = Scan(h).RingOn();
        ASSERT_NE(picture, nullptr);
        const sp::Vec3 place = picture->transform.position();
        const size_t before = Judgements(h);
        const size_t lines = h.traced.size();
        Key(h, "space");
        game::DragItem* held = game::Carry::Of(*h.engine)->Held();
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(&held->Picture(), picture);
        h.Run(0.5);
        Key(h, "tab"); // the ring on a container: still nothing judged
        h.Run(0.5);
        Key(h, "escape");
        EXPECT_EQ(game::Carry::Of(*h.engine)->Held(), nullptr);
        h.Tick();
        EXPECT_EQ(RingName(h), picture->name) << "the ring back on the picture";
        h.Run(2.0);
        EXPECT_EQ(Judgements(h, lines), 0u) << "a pick-up and a put-back judge nothing and play nothing";
        EXPECT_EQ(Judgements(h), before);
        EXPECT_EQ(picture->transform.position(), place) << "back where it was";
        // The same count sees a drop carried by keys: the judgement comes once the picture lands.
        headless::InputScript script;
        headless::KeyAutoplay keys;
        for (int i = 0; i < 20 * 60 && Judgements(h) == before; ++i) {
            keys.Plan(*h.engine, script, h.engine->frame());
            h.Tick(script.Frame(h.engine->frame()));
        }
        EXPECT_GT(Judgements(h), before);
    }
}

TEST(KeyScan, APressOnTheHomeControlDoesWhatATapDoes) {
    // A world home control (a tap handler) and the canvas ones (a click), the shape puzzle's too.
    for (int scene : {1, 7, 8, 9, 12}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        Harness h(ProjectRoot());
        bool byTimedSequence = true;
        h.engine->onSceneLoaded = [&](int) { byTimedSequence = h.engine->sceneLoadedByTimedSequence(); };
        h.Load(scene);
        h.Run(3.0);
        Key(h, "tab");
        Key(h, "left"); // from the first choice back: the last, the home control
        ASSERT_NE(Scan(h).RingOn(), nullptr);
        EXPECT_EQ(Scan(h).Choices().back().kind, KeyScan::Kind::Home);
        EXPECT_EQ(Scan(h).RingOn(), Scan(h).Choices().back().object.get());
        Key(h, "space");
        h.Tick();
        EXPECT_EQ(h.engine->activeSceneIndex(), 0);
        EXPECT_FALSE(byTimedSequence) << "the child went home";
    }
}

TEST(KeyScan, EveryGameOpensFromItsTileAndIsPlayedToItsEndByKeysAlone) {
    for (int scene : testing_support::GameScenes()) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        Harness h(ProjectRoot(), uint32_t(scene));
        bool reached = false, completed = false;
        h.engine->onSceneLoaded = [&](int index) {
            if (index == scene) reached = true;
            if (index == 0 && reached) completed = h.engine->sceneLoadedByTimedSequence();
        };
        h.Load(0);
        headless::InputScript script;
        headless::KeyAutoplay keys;
        keys.openScene = scene;
        for (int i = 0; i < 400 * 60 && !(reached && h.engine->activeSceneIndex() == 0); ++i) {
            keys.Plan(*h.engine, script, h.engine->frame());
            const sp::InputFrame in = script.Frame(h.engine->frame());
            ASSERT_TRUE(in.fingers.empty());
            h.Tick(in);
        }
        EXPECT_TRUE(reached) << "opened from its tile";
        EXPECT_TRUE(completed) << "finished and went home by itself";
        EXPECT_EQ(h.engine->activeSceneIndex(), 0);
        EXPECT_TRUE(h.Errors().empty());
    }
}

TEST(KeyScan, TheGrownUpsTapThenTapSettingReachesTheCarryAndKeysCarryEitherWay) {
    for (bool tapThenTap : {true, false}) {
        SCOPED_TRACE(tapThenTap ? "tap-then-tap on" : "tap-then-tap off");
        Harness h(ProjectRoot());
        sp::Settings s;
        s.tapThenTap = tapThenTap;
        h.engine->settings().Load(s);
        h.Load(1);
        ASSERT_TRUE(UntilPictures(h, 5));
        h.Run(2.0);
        game::Carry& carry = *game::Carry::Of(*h.engine);
        EXPECT_EQ(carry.enabled, tapThenTap);
        // A tap on a picture holds it only with the setting on.
        game::DragItem* item = carry.Pictures().front();
        const sp::SceneObject& picture = item->Picture();
        sp::Vec2 at = h.ScreenOf(picture);
        if (const auto* rect = picture.GetComponent<sp::UIRect>()) at = rect->ScreenPosition();
        h.Tick(Harness::Finger(Kind::Down, at));
        h.Tick(Harness::Finger(Kind::Up, at));
        h.Tick();
        EXPECT_EQ(carry.Held() != nullptr, tapThenTap);
        if (carry.Held()) carry.PutDown();
        h.Run(1.0);
        // Keys pick up whatever the setting.
        Key(h, "tab");
        Key(h, "space");
        EXPECT_NE(carry.Held(), nullptr);
    }
    // Changed while the game runs (the corner, a frame before): the next tap already sees it.
    Harness h(ProjectRoot());
    h.Load(1);
    h.Run(0.1);
    sp::Settings off;
    off.tapThenTap = false;
    h.engine->settings().Change(off);
    h.Tick();
    EXPECT_FALSE(game::Carry::Of(*h.engine)->enabled);
}
