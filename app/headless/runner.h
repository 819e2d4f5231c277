// The headless runner behind `sortplay-headless`: loads a scene, runs the
// fixed tick as fast as the machine allows with scripted input or autoplay,
// and writes the trace and object dumps. Tests and benchmarks drive it
// directly; outside tools read its output, so keep the contract stable.
#pragma once

#include "platform/core/engine.h"
#include "platform/input/input.h"

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace headless {

/// Input script: one event per line, `#` comments.
///   T tap X Y | T drag X0 Y0 X1 Y1 D | T key K   (T, D in seconds; X, Y in logical pixels)
class InputScript {
  public:
    /// Parses a script; on a malformed line returns false with "line N: ..." in `error`.
    bool Parse(const std::string& text, std::string* error);
    /// The raw events of a frame.
    sp::InputFrame Frame(int64_t frame) const;
    bool empty() const { return frames_.empty(); }
    /// Adds a one-finger drag from frame `f0`, lasting `frames` ticks of movement.
    void AddDrag(int64_t f0, sp::Vec2 from, sp::Vec2 to, int64_t frames);
    void AddTap(int64_t f, sp::Vec2 at);
    void AddKey(int64_t f, const std::string& key);

  private:
    std::map<int64_t, sp::InputFrame> frames_;
    int nextFinger_ = 0;
};

/// Plays a scene through synthetic touches: drags each ready item onto its goal.
class Autoplay {
  public:
    /// Input to add this frame (call before the tick).
    void Plan(sp::Engine& e, InputScript& script, int64_t frame);

  private:
    int64_t busyUntil_ = 0;
};

struct RunOptions {
    std::string root; ///< project folder (scenes/, assets/)
    int scene = 0;
    uint32_t seed = 1;
    double seconds = 60;
    bool autoplay = false;
    /// Window size in pixels for screenshots (`--size WxH`).
    int screenWidth = 1920, screenHeight = 1080;
    std::string inputText; ///< input script contents
    /// The settings file to read and keep changes in (`--settings FILE`);
    /// empty: none, the defaults and nothing kept (`--no-settings`, the default).
    std::string settingsFile;
    std::vector<double> dumpAt;
    std::ostream* trace = nullptr; ///< null: no trace
    std::ostream* dump = nullptr;  ///< where dumps go
    /// Called once the engine exists, before the first scene loads (hooks).
    std::function<void(sp::Engine&)> beforeFirstScene;
    /// Called after every tick (screenshots, tests).
    std::function<void(sp::Engine&, int64_t frame)> afterTick;
    /// Set from outside (signal handler) to stop early.
    const volatile bool* stop = nullptr;
};

struct RunResult {
    int exitCode = 0;
    std::string message; ///< the reason for a non-zero exit
    int64_t frames = 0;
    bool completed = false; ///< returned to scene 0 after completing the game
};

RunResult Run(const RunOptions& options);

/// One JSON line per live scene object (name, parent, tag, active, world, screen, bounds, sprite,
/// components).
void DumpObjects(const sp::Engine& e, std::ostream& out);

/// Parses the command line; returns false with a message on bad arguments.
bool ParseArgs(int argc, char** argv, RunOptions& o, std::vector<std::string>& extra, std::string* error);

} // namespace headless
