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
///   T size W H   the window becomes W x H pixels: taller than wide, the game
///                waits as the shells hold it (sp::PortraitHold) until a size
///                wider than tall comes; script times go on meanwhile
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
    /// The window's size from frame `f` on, if the script changes it there.
    bool SizeAt(int64_t f, sp::Vec2& size) const;

  private:
    std::map<int64_t, sp::InputFrame> frames_;
    std::map<int64_t, sp::Vec2> sizes_;
    int nextFinger_ = 0;
};

/// Plays a scene through synthetic touches: drags each ready item onto its
/// goal or, with `taps`, taps it and then taps its goal (tap, then tap).
class Autoplay {
  public:
    explicit Autoplay(bool taps = false) : taps_(taps) {}
    /// Input to add this frame (call before the tick).
    void Plan(sp::Engine& e, InputScript& script, int64_t frame);

  private:
    bool taps_;
    int64_t busyUntil_ = 0;
};

/// Plays a scene by keys alone (key_autoplay.cpp): Tab moves the switch
/// scanner's ring to the picture the game wants next, Space holds it, Tab to
/// its container, Space carries it there. In the start scene it opens game
/// `openScene` by the arrow and its tile (0: it stays in the start scene).
class KeyAutoplay {
  public:
    int openScene = 0;
    /// Input to add this frame (call before the tick).
    void Plan(sp::Engine& e, InputScript& script, int64_t frame);

  private:
    int64_t busyUntil_ = 0;
    sp::Ref<sp::SceneObject> goal_; ///< the picture being carried
    sp::Vec2 goalTo_;               ///< where it goes, in screen pixels
};

/// A picture of the frame at a tick (`--screenshot T:FILE.png`).
struct Screenshot {
    int64_t frame = 0;
    std::string file;
};

struct RunOptions {
    std::string root; ///< project folder (scenes/, assets/)
    int scene = 0;
    uint32_t seed = 1;
    double seconds = 60;
    bool autoplay = false;
    /// `--autoplay taps`: the game played by taps only, a tap on each picture
    /// and then one on where it goes, not one drag.
    bool autoplayTaps = false;
    /// With autoplay: by keys alone (`--autoplay keys`), not by drags.
    bool autoplayKeys = false;
    /// Open the game scene the way a child does (`--from-tile`): the start
    /// scene, a tap on its arrow, then on the scene's tile. Every time of the
    /// run (input, dumps, screenshots, `seconds`) counts from the game scene's
    /// first frame, as in a run that loads it directly.
    bool fromTile = false;
    /// Window size in pixels for screenshots (`--size WxH`).
    int screenWidth = 1920, screenHeight = 1080;
    std::string inputText; ///< input script contents
    /// The settings file to read and keep changes in (`--settings FILE`);
    /// empty: none, the defaults and nothing kept (`--no-settings`, the default).
    std::string settingsFile;
    std::vector<double> dumpAt;
    /// Frames to draw (`--screenshot`); the command draws them, Run does not.
    std::vector<Screenshot> screenshots;
    std::ostream* trace = nullptr; ///< null: no trace
    std::ostream* dump = nullptr;  ///< where dumps go
    /// Called once the engine exists, before the first scene loads (hooks).
    std::function<void(sp::Engine&)> beforeFirstScene;
    /// Called after every tick (screenshots, tests).
    std::function<void(sp::Engine&, int64_t frame)> afterTick;
    /// Set from outside (signal handler) to stop early.
    const volatile bool* stop = nullptr;
};

/// Exit codes of a run (and of `sortplay-headless`).
enum ExitCode : int {
    kExitOk = 0,
    kExitNotCompleted = 1, ///< autoplay: the game did not complete in time
    kExitBadArguments = 2,
    kExitSceneFailed = 3,  ///< the first scene could not be loaded
    kExitErrorsLogged = 4, ///< errors were caught while the scene ran
    kExitLeftTheGame = 5,  ///< autoplay: the input left the game (home, Back, G, H) before it completed
};

struct RunResult {
    int exitCode = kExitOk;
    std::string message; ///< the reason for a non-zero exit; with autoplay, what ended the run
    int64_t frames = 0;
    bool completed = false; ///< the game completed and returned to scene 0 by itself
};

RunResult Run(const RunOptions& options);

/// Plays the start scene (loaded and not yet ticked) the way a child opens
/// game scene `scene`: a tap on the arrow after a second, a tap on the tile
/// once the camera stands over the tiles, ticks until the game scene has
/// loaded. False with the reason in `error` when it does not open.
bool OpenFromTile(sp::Engine& engine, int scene, std::string* error);

/// One JSON line per live scene object (name, parent, tag, active, world, screen, bounds, sprite,
/// components).
void DumpObjects(const sp::Engine& e, std::ostream& out);

/// Parses the command line; returns false with a message on bad arguments.
bool ParseArgs(int argc, char** argv, RunOptions& o, std::vector<std::string>& extra, std::string* error);

} // namespace headless
