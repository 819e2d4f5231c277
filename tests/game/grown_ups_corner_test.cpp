// The grown-ups' corner on the project's start scene: the 3 s gate on the
// gear, the settings it changes (music, the effects' volume, the tiles shown,
// the play-time limit) as the real engine plays them.
#include "app/headless/runner.h"
#include "game/navigation/grown_ups_corner.h"
#include "harness.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/library.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

using game::GrownUpsCorner;
using testing_support::Harness;
using testing_support::ProjectRoot;

namespace {

using Kind = sp::FingerEvent::Kind;

GrownUpsCorner* Corner() {
    return GrownUpsCorner::Instance();
}

/// Holds a finger still on `at` for `ticks` ticks after the one it comes down in, then lifts it.
void Hold(Harness& h, sp::Vec2 at, int ticks) {
    h.Tick(Harness::Finger(Kind::Down, at));
    for (int i = 1; i < ticks; ++i)
        h.Tick();
    h.Tick(Harness::Finger(Kind::Up, at));
}

void Tap(Harness& h, sp::Vec2 at) {
    h.Tick(Harness::Finger(Kind::Down, at));
    h.Tick(Harness::Finger(Kind::Up, at));
}

void OpenCorner(Harness& h) {
    Hold(h, GrownUpsCorner::kGearCentre, GrownUpsCorner::kHoldTicks);
    ASSERT_TRUE(Corner()->isOpen());
}

sp::Animator* PandaAnimator(Harness& h) {
    sp::SceneObject* panda = h.engine->Find("Panda");
    return panda ? panda->GetComponent<sp::Animator>() : nullptr;
}

/// A start-scene tile, shown or not.
sp::SceneObject* Tile(Harness& h, int n) {
    sp::SceneObject* found = nullptr;
    h.engine->ForEachObject([&](sp::SceneObject& o) {
        if (!found && o.name == "Tile" + std::to_string(n)) found = &o;
    });
    return found;
}

void GoDownToTheTiles(Harness& h) {
    Tap(h, h.ScreenOf(*h.engine->Find("ArrowButton")));
    h.Run(2.0);
}

/// Does a tap there load a game within 3 s? Which one (0: none).
int SceneATapLoads(Harness& h, sp::Vec2 at) {
    Tap(h, at);
    for (int i = 0; i < 180; ++i) {
        h.Tick();
        if (h.engine->activeSceneIndex() != 0) return h.engine->activeSceneIndex();
    }
    return 0;
}

/// Every voice a run starts: clip, volume, and whether the clip is music.
struct VoiceLog : sp::AudioBackend {
    struct Voice {
        int64_t frame;
        std::string clip;
        float volume;
        bool operator==(const Voice&) const = default;
    };
    sp::Engine* engine = nullptr;
    std::vector<Voice> voices;
    void StartVoice(const void*, const std::string& clip, bool, bool, float volume) override {
        voices.push_back({engine->frame(), clip, volume});
    }
    void StopVoices(const void*, bool) override {}
};

bool IsMusic(const sp::Engine& e, const std::string& clip) {
    const sp::ClipInfo* info = const_cast<sp::Engine&>(e).library().sounds().Find(clip);
    return info && info->role == "music";
}

/// Plays scene `scene` by autoplay with `settings`, recording every voice.
std::vector<VoiceLog::Voice> PlayedVoices(int scene, const sp::Settings& settings, std::vector<bool>* music) {
    VoiceLog log;
    headless::RunOptions o;
    o.root = ProjectRoot();
    o.scene = scene;
    o.autoplay = scene != 0; // the start scene: its first ten seconds
    o.seconds = scene != 0 ? 300 : 10;
    o.beforeFirstScene = [&](sp::Engine& e) {
        log.engine = &e;
        e.SetAudioBackend(&log);
        e.settings().Load(settings);
    };
    o.afterTick = [&](sp::Engine& e, int64_t) {
        if (!music) return;
        while (music->size() < log.voices.size())
            music->push_back(IsMusic(e, log.voices[music->size()].clip));
    };
    headless::RunResult r = headless::Run(o);
    EXPECT_EQ(r.exitCode, 0) << "scene " << scene << ": " << r.message;
    return log.voices;
}

} // namespace

TEST(GrownUpsCorner, OpensOnlyAfterAPressHeldThreeSecondsOnTheGear) {
    Harness h(ProjectRoot());
    h.Load(0);
    h.Run(0.5);
    const sp::Vec2 gear = GrownUpsCorner::kGearCentre;
    // 2.9 s and lifted: nothing, not even later.
    Hold(h, gear, 174);
    h.Run(2);
    EXPECT_FALSE(Corner()->isOpen());
    // Tapped many times: nothing.
    for (int i = 0; i < 20; ++i)
        Tap(h, gear);
    EXPECT_FALSE(Corner()->isOpen());
    // Held on past 3 s, sliding off the gear halfway: nothing.
    h.Tick(Harness::Finger(Kind::Down, gear));
    h.Run(1.5);
    for (int i = 1; i <= 10; ++i)
        h.Tick(Harness::Finger(Kind::Move, gear + sp::Vec2{-30.0f * float(i), 0}));
    h.Run(2.0);
    h.Tick(Harness::Finger(Kind::Up, gear + sp::Vec2{-300, 0}));
    EXPECT_FALSE(Corner()->isOpen()) << "a drag off the gear cancels";
    // Sliding off and back on does not pick the press up again either.
    h.Tick(Harness::Finger(Kind::Down, gear));
    h.Tick(Harness::Finger(Kind::Move, gear + sp::Vec2{-300, 0}));
    h.Tick(Harness::Finger(Kind::Move, gear));
    h.Run(3.5);
    h.Tick(Harness::Finger(Kind::Up, gear));
    EXPECT_FALSE(Corner()->isOpen());
    // Exactly 3.0 s, lifted on the 180th tick: it opens.
    Hold(h, gear, GrownUpsCorner::kHoldTicks);
    EXPECT_TRUE(Corner()->isOpen());
}

TEST(GrownUpsCorner, OpensAtThreeSecondsWhileStillHeldAndAThumbMayWobbleOnTheGear) {
    Harness h(ProjectRoot());
    h.Load(0);
    h.Run(0.5);
    const sp::Vec2 gear = GrownUpsCorner::kGearCentre;
    h.Tick(Harness::Finger(Kind::Down, gear));
    for (int i = 1; i < GrownUpsCorner::kHoldTicks; ++i) // an adult thumb moves a little, on the gear
        h.Tick(Harness::Finger(Kind::Move, gear + sp::Vec2{float(i % 40) - 20, float(i % 30) - 15}));
    EXPECT_FALSE(Corner()->isOpen());
    h.Tick();
    EXPECT_TRUE(Corner()->isOpen()) << "the ring is full at 3.0 s";
    h.Tick(Harness::Finger(Kind::Up, gear));
    EXPECT_TRUE(Corner()->isOpen());
    // The panda behind the open corner takes no tap.
    const size_t jumps = h.Count("trigger", {{"object", "Panda"}, {"name", "activate"}});
    Tap(h, h.ScreenOf(*h.engine->Find("Panda")));
    h.Run(0.5);
    EXPECT_EQ(h.Count("trigger", {{"object", "Panda"}, {"name", "activate"}}), jumps);
    // The cross closes it; the panda is the child's again.
    Tap(h, Corner()->CloseButton());
    EXPECT_FALSE(Corner()->isOpen());
    Tap(h, h.ScreenOf(*h.engine->Find("Panda")));
    h.Run(0.5);
    EXPECT_EQ(h.Count("trigger", {{"object", "Panda"}, {"name", "activate"}}), jumps + 1);
}

TEST(GrownUpsCorner, MusicOffSilencesEverySceneMusicAndNothingElse) {
    sp::Settings off;
    off.music = false;
    for (int scene : testing_support::ListedScenes()) {
        std::vector<bool> music;
        const auto on = PlayedVoices(scene, sp::Settings{}, &music);
        std::vector<VoiceLog::Voice> expected;
        bool anyMusic = false;
        for (size_t i = 0; i < on.size(); ++i) {
            anyMusic = anyMusic || music[i];
            if (!music[i]) expected.push_back(on[i]);
        }
        EXPECT_TRUE(anyMusic) << "scene " << scene << " plays music";
        EXPECT_EQ(PlayedVoices(scene, off, nullptr), expected) << "scene " << scene;
    }
}

TEST(GrownUpsCorner, TheVolumeStepsScaleTheEffectsAndLeaveTheMusic) {
    std::vector<bool> music;
    const auto full = PlayedVoices(1, sp::Settings{}, &music);
    ASSERT_FALSE(full.empty());
    for (int step = 0; step < sp::Settings::kEffectSteps; ++step) {
        sp::Settings s;
        s.effects = step;
        const float gain = s.EffectsGain();
        EXPECT_LT(gain, step == 0 ? 0.01f : 1.0f);
        std::vector<VoiceLog::Voice> expected;
        for (size_t i = 0; i < full.size(); ++i) {
            if (music[i])
                expected.push_back(full[i]);
            else if (gain > 0)
                expected.push_back({full[i].frame, full[i].clip, full[i].volume * gain});
        }
        EXPECT_EQ(PlayedVoices(1, s, nullptr), expected) << "step " << step;
    }
    EXPECT_FLOAT_EQ(sp::Settings{.effects = 1}.EffectsGain(), 0.25f);
    EXPECT_FLOAT_EQ(sp::Settings{.effects = 2}.EffectsGain(), 0.5f);
}

TEST(GrownUpsCorner, TurningTheMusicOffInTheCornerStopsTheStartTuneAndOnStartsIt) {
    struct Stops : VoiceLog {
        int stops = 0;
        void StopVoices(const void*, bool) override { ++stops; }
    } stops; // outlives the engine, which stops its players as it goes
    Harness h(ProjectRoot());
    h.Load(0);
    h.Run(0.5);
    OpenCorner(h);
    stops.engine = h.engine.get();
    h.engine->SetAudioBackend(&stops);
    Tap(h, Corner()->MusicButton(false));
    EXPECT_FALSE(h.engine->settings().get().music);
    EXPECT_GE(stops.stops, 1);
    EXPECT_TRUE(stops.voices.empty());
    Tap(h, Corner()->MusicButton(true));
    ASSERT_EQ(stops.voices.size(), 1u);
    EXPECT_TRUE(IsMusic(*h.engine, stops.voices[0].clip));
}

TEST(GrownUpsCorner, HiddenTilesAreNotTappableAndTheShownOnesCloseTheGap) {
    Harness h(ProjectRoot());
    h.Load(0);
    h.Run(0.5);
    std::map<int, sp::Vec3> place;
    for (int n = 1; n <= 12; ++n)
        place[n] = Tile(h, n)->transform.position();
    OpenCorner(h);
    // Every game but 3, 8 and 12 off, by taps in the corner.
    for (int n = 1; n <= 12; ++n)
        if (n != 3 && n != 8 && n != 12) Tap(h, Corner()->GameButton(n));
    EXPECT_EQ(h.engine->settings().get().games, (1u << 2) | (1u << 7) | (1u << 11));
    // The last games cannot all go: one stays.
    Tap(h, Corner()->GameButton(3));
    Tap(h, Corner()->GameButton(8));
    Tap(h, Corner()->GameButton(12));
    EXPECT_EQ(h.engine->settings().get().games, 1u << 11);
    Tap(h, Corner()->GameButton(3));
    Tap(h, Corner()->GameButton(8));
    Tap(h, Corner()->CloseButton());
    ASSERT_FALSE(Corner()->isOpen());
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(Tile(h, n)->activeSelf(), n == 3 || n == 8 || n == 12) << n;
    // The shown tiles take the first three places.
    EXPECT_EQ(Tile(h, 3)->transform.position(), place[1]);
    EXPECT_EQ(Tile(h, 8)->transform.position(), place[2]);
    EXPECT_EQ(Tile(h, 12)->transform.position(), place[3]);
    GoDownToTheTiles(h);
    // Where tile 12 was, nothing opens; tile 12 in its new place opens game 12.
    EXPECT_EQ(SceneATapLoads(h, h.ScreenOf(place[12])), 0);
    EXPECT_EQ(SceneATapLoads(h, h.ScreenOf(place[5])), 0);
    EXPECT_EQ(SceneATapLoads(h, h.ScreenOf(place[3])), 12);
}

TEST(GrownUpsCorner, ThePlayTimeLimitEndsAfterTheRunningGameAndThePandaSleepsUntilTheCornerOpens) {
    Harness h(ProjectRoot());
    sp::Settings s;
    s.playMinutes = 10;
    h.engine->settings().Load(s);
    h.Load(0);
    h.Run(0.5);
    GoDownToTheTiles(h);
    ASSERT_EQ(SceneATapLoads(h, h.ScreenOf(*Tile(h, 1))), 1);
    // Ten minutes and more pass in the game: it goes on.
    h.Run(10 * 60 + 5);
    EXPECT_EQ(h.engine->activeSceneIndex(), 1);
    EXPECT_FALSE(Corner()->asleep());
    // The child finishes it (autoplay); back home the panda yawns, lies down, sleeps.
    headless::InputScript script;
    headless::Autoplay autoplay;
    for (int i = 0; i < 120 * 60 && h.engine->activeSceneIndex() != 0; ++i) {
        autoplay.Plan(*h.engine, script, h.engine->frame());
        h.Tick(script.Frame(h.engine->frame()));
    }
    ASSERT_EQ(h.engine->activeSceneIndex(), 0);
    h.Run(0.1);
    EXPECT_TRUE(Corner()->asleep());
    EXPECT_EQ(PandaAnimator(h)->currentState(), "Yawn");
    h.Run(2.5);
    EXPECT_EQ(PandaAnimator(h)->currentState(), "LieDown");
    h.Run(1.5);
    EXPECT_EQ(PandaAnimator(h)->currentState(), "Sleep");
    // No tile opens, however long.
    GoDownToTheTiles(h);
    for (int n : {1, 2, 7, 12})
        EXPECT_EQ(SceneATapLoads(h, h.ScreenOf(*Tile(h, n))), 0) << n;
    h.Run(60);
    EXPECT_EQ(SceneATapLoads(h, h.ScreenOf(*Tile(h, 1))), 0);
    EXPECT_EQ(PandaAnimator(h)->currentState(), "Sleep");
    // A grown-up goes up and opens the corner: the panda wakes.
    Tap(h, h.ScreenOf(*h.engine->Find("StartButton")));
    h.Run(2.0);
    OpenCorner(h);
    EXPECT_FALSE(Corner()->asleep());
    h.Run(0.1);
    EXPECT_EQ(PandaAnimator(h)->currentState(), "Wake");
    Tap(h, Corner()->CloseButton());
    h.Run(1.0);
    const std::string awake = PandaAnimator(h)->currentState();
    EXPECT_TRUE(awake == "Idle" || awake == "Wave") << awake; // a wave asked for while asleep comes now
    GoDownToTheTiles(h);
    EXPECT_EQ(SceneATapLoads(h, h.ScreenOf(*Tile(h, 1))), 1) << "the tiles open again";
}

namespace {
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace

TEST(GrownUpsCorner, TheHeadlessRunnerKeepsSettingsOnlyInTheFileItIsGiven) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("sortplay-corner-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "xdg");
    const std::string script = (dir / "script.txt").string();
    // Held open, then music off.
    std::ofstream(script) << "0.5 drag 1790 130 1790 130 3.1\n4.0 tap " << 440 << " " << 170 << "\n";
    auto run = [&](const std::string& args) {
        const std::string cmd =
            "env HOME=" + (dir / "home").string() + " XDG_CONFIG_HOME=" + (dir / "xdg").string() +
            " " SORTPLAY_HEADLESS_BIN " --root " + ProjectRoot() + " --scene 0 --seconds 5 --input " +
            script + " " + args + " 2>" + (dir / "err.txt").string();
        return std::system(cmd.c_str());
    };
    auto warnings = [&] {
        std::istringstream in(ReadAll((dir / "err.txt").string()));
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.find("settings") != std::string::npos;
        return n;
    };
    // No --settings: the defaults, nothing read or written anywhere.
    EXPECT_EQ(run(""), 0);
    EXPECT_EQ(warnings(), 0);
    EXPECT_TRUE(fs::is_empty(dir / "home"));
    EXPECT_TRUE(fs::is_empty(dir / "xdg"));
    // A truncated file: one warning, the defaults, and the change rewrites it whole.
    const std::string file = (dir / "settings.json").string();
    std::ofstream(file) << R"({"music": tr)";
    EXPECT_EQ(run("--settings " + file), 0);
    EXPECT_EQ(warnings(), 1) << ReadAll((dir / "err.txt").string());
    std::string warning;
    const sp::Settings kept = sp::ParseSettings(ReadAll(file), &warning);
    EXPECT_TRUE(warning.empty()) << warning;
    EXPECT_FALSE(kept.music);
    // --no-settings after it: the file is left as it is.
    std::ofstream(file) << R"({"effects": 1})";
    EXPECT_EQ(run("--settings " + file + " --no-settings"), 0);
    EXPECT_EQ(ReadAll(file), R"({"effects": 1})");
    fs::remove_all(dir);
}

TEST(GrownUpsCorner, TapThenTapAndTheScanTimeAreChosenByTapsMarkedAndKept) {
    Harness h(ProjectRoot());
    std::vector<sp::Settings> kept;
    h.engine->settings().store = [&](const sp::Settings& s) { kept.push_back(s); };
    h.Load(0);
    h.Run(0.5);
    OpenCorner(h);
    auto markOn = [&](int mark, sp::Vec2 button) {
        sp::SceneObject* m = h.engine->Find("CornerMark" + std::to_string(mark));
        return m && m->GetComponent<sp::UIRect>()->ScreenPosition() == button;
    };
    // The defaults are marked when the corner opens.
    EXPECT_TRUE(markOn(4, Corner()->TapThenTapButton(true)));
    EXPECT_TRUE(markOn(5, Corner()->ScanButton(1)));
    struct Case {
        const char* what;
        sp::Vec2 button;
        bool tapThenTap;
        float scanSeconds;
    };
    const Case cases[] = {
        {"tap-then-tap off", Corner()->TapThenTapButton(false), false, 1.5f},
        {"the slowest scan", Corner()->ScanButton(3), false, 4.0f},
        {"the fastest scan", Corner()->ScanButton(0), false, 1.0f},
        {"tap-then-tap on", Corner()->TapThenTapButton(true), true, 1.0f},
        {"2.5 s", Corner()->ScanButton(2), true, 2.5f},
    };
    for (const Case& c : cases) {
        Tap(h, c.button);
        const sp::Settings& s = h.engine->settings().get();
        EXPECT_EQ(s.tapThenTap, c.tapThenTap) << c.what;
        EXPECT_FLOAT_EQ(s.scanSeconds, c.scanSeconds) << c.what;
        ASSERT_FALSE(kept.empty()) << c.what;
        EXPECT_EQ(kept.back(), s) << c.what << ": the change is kept";
        EXPECT_TRUE(markOn(4, Corner()->TapThenTapButton(c.tapThenTap))) << c.what;
        EXPECT_TRUE(markOn(5, Corner()->ScanButton(c.scanSeconds == 1.0f   ? 0
                                                   : c.scanSeconds == 1.5f ? 1
                                                   : c.scanSeconds == 2.5f ? 2
                                                                           : 3)))
            << c.what;
    }
    // The same choice again changes nothing and keeps nothing more.
    const size_t changes = kept.size();
    Tap(h, Corner()->ScanButton(2));
    EXPECT_EQ(kept.size(), changes);
    // Every button lies on the screen and no two overlap (216 pixels each).
    std::vector<sp::Vec2> buttons = {Corner()->CloseButton(), Corner()->MusicButton(true),
                                     Corner()->MusicButton(false), Corner()->TapThenTapButton(true),
                                     Corner()->TapThenTapButton(false)};
    for (int i = 0; i < 4; ++i)
        for (sp::Vec2 b : {Corner()->EffectsButton(i), Corner()->PlayTimeButton(i), Corner()->ScanButton(i)})
            buttons.push_back(b);
    for (int n = 1; n <= sp::Settings::kGames; ++n)
        buttons.push_back(Corner()->GameButton(n));
    const float half = GrownUpsCorner::kButtonPixels / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_TRUE(buttons[i].x - half >= 0 && buttons[i].x + half <= 1920 && buttons[i].y - half >= 0 &&
                    buttons[i].y + half <= 1080)
            << i;
        for (size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_TRUE(std::fabs(buttons[i].x - buttons[j].x) > 2 * half ||
                        std::fabs(buttons[i].y - buttons[j].y) > 2 * half)
                << i << " and " << j;
    }
}
