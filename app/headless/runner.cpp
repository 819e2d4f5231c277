#include "app/headless/runner.h"

#include "app/frame/frame_driver.h"
#include "game/register.h"
#include "platform/camera/camera.h"
#include "platform/core/library.h"

#include <cmath>
#include <cstdio>

namespace headless {

bool OpenFromTile(sp::Engine& engine, int scene, std::string* error) {
    auto run = [&](double seconds) {
        for (int i = 0; i < int(std::lround(seconds * sp::Engine::kTicksPerSecond)); ++i)
            engine.Tick();
    };
    // A tap on the object's picture, where the camera shows it now.
    auto tap = [&](const std::string& name) {
        sp::SceneObject* o = engine.Find(name);
        sp::Camera* cam = engine.mainCamera();
        if (!o || !cam) return false;
        const sp::Vec3 s = cam->WorldToScreenPoint(o->transform.position());
        for (auto kind : {sp::FingerEvent::Down, sp::FingerEvent::Up}) {
            sp::InputFrame f;
            f.fingers.push_back({kind, 0, {s.x, s.y}});
            engine.Tick(f);
        }
        return true;
    };
    const std::string tile = "Tile" + std::to_string(scene);
    run(1.0); // the start scene's first second: the panda waves
    if (!tap("ArrowButton")) {
        if (error) *error = "the start scene has no arrow button";
        return false;
    }
    run(2.0); // the camera goes down to the tiles
    if (!tap(tile)) {
        if (error) *error = "the start scene has no " + tile;
        return false;
    }
    // The organizer loads the scene 1.7 s after the tap.
    for (int i = 0; i < 5 * sp::Engine::kTicksPerSecond && engine.activeSceneIndex() != scene; ++i)
        engine.Tick();
    if (engine.activeSceneIndex() == scene) return true;
    if (error) *error = "a tap on " + tile + " did not open scene " + std::to_string(scene);
    return false;
}

RunResult Run(const RunOptions& o) {
    RunResult result;
    game::RegisterGame();
    InputScript script;
    std::string error;
    if (!script.Parse(o.inputText, &error)) {
        result.exitCode = kExitBadArguments;
        result.message = "input script: " + error;
        return result;
    }
    sp::Engine engine({o.root, o.seed});
    if (o.trace) engine.trace().SetSink([&](const std::string& line) { *o.trace << line << '\n'; });
    // Errors the engine caught: the run goes on, but it does not count as a clean one.
    int errors = 0;
    std::string firstError;
    engine.onError = [&](const std::string& text) {
        std::fprintf(stderr, "sortplay-headless: error: %s\n", text.c_str());
        if (errors++ == 0) firstError = text;
    };
    // What ends an autoplayed game: it completes and loads scene 0 itself (a
    // timed sequence after its celebration), or the input leaves it (home,
    // Back, G or H load another scene at once).
    bool completedGame = false;
    std::string left; // how the input left the game, if it did
    int current = -1;
    std::string currentName;
    engine.onSceneLoaded = [&](int index) {
        if (current > 0 && left.empty() && !completedGame) {
            if (index == 0 && engine.sceneLoadedByTimedSequence())
                completedGame = true;
            else if (!engine.sceneLoadedByTimedSequence())
                left = "the input left scene " + std::to_string(current) + " ('" + currentName +
                       "') for scene " + std::to_string(index) + " in frame " +
                       std::to_string(engine.frame()) + ", before the game completed";
        }
        current = index;
        currentName = engine.activeSceneName();
    };
    if (!o.settingsFile.empty())
        sp::UseSettingsFile(engine.settings(), o.settingsFile, [](const std::string& line) {
            std::fprintf(stderr, "sortplay-headless: %s\n", line.c_str());
        });
    if (o.beforeFirstScene) o.beforeFirstScene(engine);
    const bool fromTile = o.fromTile && o.scene != 0;
    if (!engine.LoadSceneNow(fromTile ? 0 : o.scene, &error) ||
        (fromTile && !OpenFromTile(engine, o.scene, &error))) {
        result.exitCode = kExitSceneFailed;
        result.message = error;
        return result;
    }
    // The first tick runs frame 0 of the loaded scene: the load above (or the
    // tile's, at the end of the last tick) counts as its step 2. From a tile
    // the frames below count from the game scene's first.
    std::vector<int64_t> dumps;
    for (double t : o.dumpAt)
        dumps.push_back(int64_t(std::llround(t * sp::Engine::kTicksPerSecond)));
    Autoplay autoplay(o.autoplayTaps);
    KeyAutoplay keyAutoplay;
    const int64_t lastFrame = int64_t(std::llround(o.seconds * sp::Engine::kTicksPerSecond));
    shell::FrameDriver driver(engine);
    for (int64_t f = 0; f < lastFrame; ++f) {
        if (o.stop && *o.stop) break;
        // `--size` is the screenshots' size; the script turns the window.
        if (sp::Vec2 size; script.SizeAt(f, size)) driver.SetPortrait(size.y > size.x);
        if (o.autoplay && o.autoplayKeys)
            keyAutoplay.Plan(engine, script, f);
        else if (o.autoplay)
            autoplay.Plan(engine, script, f);
        if (!driver.Step(script.Frame(f))) continue; // held in portrait: the game waits, as in the shells
        if (o.afterTick) o.afterTick(engine, f);
        for (int64_t d : dumps)
            if (d == f && o.dump) DumpObjects(engine, *o.dump);
        result.frames = f + 1;
        if (o.autoplay && (completedGame || !left.empty())) break;
    }
    if (o.trace) o.trace->flush();
    result.completed = completedGame;
    if (o.autoplay && !left.empty()) {
        result.exitCode = kExitLeftTheGame;
        result.message = "autoplay: " + left;
    } else if (o.autoplay && !completedGame) {
        result.exitCode = kExitNotCompleted;
        result.message = "autoplay: the game did not complete and return to scene 0 within " +
                         sp::JsonNumber(o.seconds) + " s";
    } else if (errors > 0) {
        result.exitCode = kExitErrorsLogged;
        result.message = std::to_string(errors) + (errors == 1 ? " error" : " errors") +
                         " logged while the scene ran (the first: " + firstError + ")";
    } else if (o.autoplay) {
        result.message = "autoplay: the game completed and returned to scene 0 in " +
                         std::to_string(result.frames) + " frames";
    }
    return result;
}

} // namespace headless
