// The monkey: what a toddler does to the screen, from a seed. Random taps,
// drags, two- and three-finger touches, very fast flicks and very slow drags,
// touches that start or end off the screen, touches the system cancels, and
// the G and H keys, fed to a real engine one tick at a time. It watches what
// must hold whatever the input: no error reaches the engine, the picture a
// finger carries stays under that finger (a world picture raised by its drag,
// or the canvas element the pointer drags), and after every scene load the
// counts of live objects, gestures and voices come back to that scene's own
// baseline.
// The tests run it briefly on every scene; tools/monkey_long.sh runs it for
// millions of events under the sanitizers.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/input/input.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace headless {

/// How many live objects and gestures an engine holds now.
struct EngineCounts {
    size_t objects = 0;
    size_t gestures = 0;      ///< live gestures of the gesture service
    size_t sceneGestures = 0; ///< of those, the ones not held by objects that outlive loads
    size_t voices = 0;        ///< of the engine's mixer, when it has one
    bool operator==(const EngineCounts&) const = default;
};
EngineCounts CountEngine(const sp::Engine& e);

class Monkey {
  public:
    explicit Monkey(uint32_t seed) : random_(seed) {}
    /// Input for the next tick; `events` grows by the finger and key events made.
    sp::InputFrame Next(sp::Engine& e);
    /// Hooks the engine's error report and scene loads (call once, before the first load).
    void Attach(sp::Engine& e);
    /// Watches the tick that just ran; returns false with `fault` set on the first broken rule.
    bool Check(sp::Engine& e, std::string* fault);
    /// Lifts every finger (a frame to tick before handing the engine to autoplay).
    sp::InputFrame LiftAll();
    int64_t events = 0;
    /// Frames in which a picture carried by a finger was found under it (world and canvas).
    int64_t worldCarries = 0, canvasCarries = 0;
    /// Whether G and H may be pressed (they leave the scene under test).
    bool keys = true;

  private:
    struct Finger {
        int id;
        sp::Vec2 at, to;
        int framesLeft;
        bool cancel;
    };
    sp::Random random_;
    std::vector<Finger> fingers_;
    int nextId_ = 1000;
    int idleFrames_ = 0;
    // Baseline counts per scene index, taken a second after the scene's first load.
    std::map<int, EngineCounts> baseline_;
    int scene_ = -1;
    bool loaded_ = false;
    bool cleanLoad_ = false;
    int64_t loadedFrame_ = 0;
    std::string firstError_;
};

struct MonkeyOptions {
    std::string root;
    uint32_t seed = 1;
    std::vector<int> scenes; ///< visited in this order, each round
    int rounds = 1;
    int64_t eventsPerScene = 2000;
    bool keys = true;          ///< G and H
    bool sound = false;        ///< play through a real mixer and count its voices
    bool autoplayAfter = true; ///< each game scene must still be finished by autoplay
    double autoplaySeconds = 240;
    /// Called after autoplay finished a scene (the soak measures memory there).
    std::function<void(sp::Engine&, int scene)> afterScene;
    /// Called after each round with the events so far; false ends the run (the soak).
    std::function<bool(sp::Engine&, int round, int64_t events)> afterRound;
};

struct MonkeyResult {
    bool ok = false;
    std::string fault;
    int64_t events = 0, frames = 0;
    int finished = 0; ///< scenes autoplay finished after the monkey
    /// Frames in which the finger check found a carried picture under its finger.
    int64_t worldCarries = 0, canvasCarries = 0;
};

/// Loads each scene in turn, lets the monkey loose on it, then has autoplay finish it.
MonkeyResult RunMonkey(const MonkeyOptions& options);

} // namespace headless
