// A small driver for game tests: a real engine on a fixture or the project's
// scenes, fixed ticks, scripted fingers, and the trace kept as lines and as
// parsed events. Assertions on the trace match its JSON fields:
//
//   h.Frames("clone", {{"object", "Hand(Clone)"}})  // frames of matching events
//   h.Count("sound", {{"object", "Audio"}, {"nr", 2}})
//   h.Errors()                                       // texts of "error: ..." log lines
//   Harness::Select(ParseTrace(text), "fill")          // the same on a headless runner's trace
#pragma once

#include "game/register.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/library.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testing_support {

inline std::string FixtureRoot(const std::string& name) {
    return std::string(SORTPLAY_TEST_FIXTURES) + "/" + name;
}
inline std::string ProjectRoot() {
    return SORTPLAY_SOURCE_ROOT;
}

/// Every scene the project's scenes/index.json lists, the start scene (0) included.
inline std::vector<int> ListedScenes() {
    sp::SceneLibrary library(ProjectRoot());
    library.LoadIndex();
    return library.SceneIndices();
}
/// The game scenes the index lists: every listed scene but the start scene.
inline std::vector<int> GameScenes() {
    std::vector<int> out;
    for (int s : ListedScenes())
        if (s != 0) out.push_back(s);
    return out;
}

/// Trace text as the headless runner writes it (JSON Lines), parsed.
inline std::vector<nlohmann::json> ParseTrace(const std::string& text) {
    std::vector<nlohmann::json> out;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (end > at) out.push_back(nlohmann::json::parse(text.substr(at, end - at)));
        at = end + 1;
    }
    return out;
}

/// A sound of the scene's sound table by number, as `call` plays it: `h.Count("sound", SoundNr(2))`.
inline nlohmann::json SoundNr(int nr, const std::string& call = "PlayOneShotSound") {
    return {{"call", call}, {"nr", nr}};
}
/// The completion window opening: `h.Traced("active", kConfettiShown)`.
inline const nlohmann::json kConfettiShown = {{"object", "ConfettiWindow"}, {"value", true}};

class Harness {
  public:
    explicit Harness(const std::string& root, uint32_t seed = 1) {
        game::RegisterGame();
        engine = std::make_unique<sp::Engine>(sp::EngineConfig{root, seed});
        engine->trace().AddListener([this](int64_t, const sp::TraceEvent& e, const std::string& line) {
            lines.push_back(line);
            events.push_back(e.ev());
            traced.push_back(nlohmann::json::parse(line));
        });
    }
    // The engine goes first: its teardown (OnDisable, OnDestroy) may still trace.
    ~Harness() { engine.reset(); }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;
    bool Load(int scene) {
        std::string err;
        bool ok = engine->LoadSceneNow(scene, &err);
        EXPECT_TRUE(ok) << err;
        return ok;
    }
    void Tick(const sp::InputFrame& in = {}) { engine->Tick(in); }
    void Run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            Tick();
    }
    /// Runs until frame `f` has been ticked (the next tick will be f + 1).
    void RunUntilFrame(int64_t f) {
        while (engine->frame() <= f)
            Tick();
    }
    sp::Vec2 ScreenOf(sp::Vec3 world) const {
        sp::Vec3 s = engine->mainCamera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    sp::Vec2 ScreenOf(const sp::SceneObject& o) const { return ScreenOf(o.transform.position()); }
    static sp::InputFrame Finger(sp::FingerEvent::Kind k, sp::Vec2 p, int id = 0) {
        sp::InputFrame f;
        f.fingers.push_back({k, id, p});
        return f;
    }
    /// Picks an item up at `grab` and drags it so that the item moves by exactly
    /// `to - grab`: a first step of `lead` pixels, then on to `to` and lift there.
    void Drag(sp::Vec2 grab, sp::Vec2 to, int frames = 10, sp::Vec2 lead = {40, 0}) {
        Tick(Finger(sp::FingerEvent::Down, grab));
        Tick(Finger(sp::FingerEvent::Move, grab + lead));
        for (int i = 1; i <= frames; ++i) {
            float k = float(i) / float(frames);
            sp::Vec2 p = grab + lead + (to - grab - lead) * k;
            Tick(Finger(sp::FingerEvent::Move, p));
        }
        Tick(Finger(sp::FingerEvent::Up, to));
    }
    /// Trace lines of one event kind.
    std::vector<std::string> Lines(const std::string& ev) const {
        std::vector<std::string> out;
        for (size_t i = 0; i < lines.size(); ++i)
            if (events[i] == ev) out.push_back(lines[i]);
        return out;
    }
    /// Does `event` carry every field of `fields` with the same value?
    static bool Matches(const nlohmann::json& event, const std::string& ev, const nlohmann::json& fields) {
        if (event.value("ev", "") != ev) return false;
        for (auto& [key, value] : fields.items())
            if (!event.contains(key) || event[key] != value) return false;
        return true;
    }
    /// Events of kind `ev` with the given field values, in order.
    static std::vector<nlohmann::json> Select(const std::vector<nlohmann::json>& events,
                                              const std::string& ev,
                                              const nlohmann::json& fields = nlohmann::json::object()) {
        std::vector<nlohmann::json> out;
        for (auto& e : events)
            if (Matches(e, ev, fields)) out.push_back(e);
        return out;
    }
    /// Trace events of kind `ev` with the given field values, in order.
    std::vector<nlohmann::json> Events(const std::string& ev,
                                       const nlohmann::json& fields = nlohmann::json::object()) const {
        return Select(traced, ev, fields);
    }
    /// The frames of those events.
    std::vector<int64_t> Frames(const std::string& ev,
                                const nlohmann::json& fields = nlohmann::json::object()) const {
        std::vector<int64_t> out;
        for (auto& e : Events(ev, fields))
            out.push_back(e["frame"].get<int64_t>());
        return out;
    }
    /// The frame of the last of those events, or -1.
    int64_t LastFrameOf(const std::string& ev,
                        const nlohmann::json& fields = nlohmann::json::object()) const {
        const auto frames = Frames(ev, fields);
        return frames.empty() ? -1 : frames.back();
    }
    size_t Count(const std::string& ev, const nlohmann::json& fields = nlohmann::json::object()) const {
        return Events(ev, fields).size();
    }
    bool Traced(const std::string& ev, const nlohmann::json& fields = nlohmann::json::object()) const {
        return Count(ev, fields) > 0;
    }
    /// The slots "POS1" to "POS3" were dealt at `frames` (one each), each deal with sound `soundNr`
    /// and its "PosMove", and nothing else sounded or was triggered.
    void ExpectSlotsDealtAt(const std::vector<int64_t>& frames, int soundNr) const {
        EXPECT_EQ(Count("sound"), frames.size());
        EXPECT_EQ(Frames("sound", SoundNr(soundNr)), frames);
        EXPECT_EQ(Count("trigger"), frames.size());
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(Frames("trigger", {{"object", "POS" + std::to_string(i + 1)}, {"name", "PosMove"}}),
                      std::vector<int64_t>{frames[i]});
    }
    /// Texts of the errors the engine logged ("error: " taken off).
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& e : Events("log"))
            if (std::string text = e.value("text", ""); text.rfind("error: ", 0) == 0)
                out.push_back(text.substr(7));
        return out;
    }

    std::unique_ptr<sp::Engine> engine;
    std::vector<std::string> lines;
    std::vector<std::string> events;
    std::vector<nlohmann::json> traced; ///< every trace line, parsed
};

} // namespace testing_support
