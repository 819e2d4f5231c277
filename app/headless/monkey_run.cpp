// The monkey's run: each scene in turn, the monkey let loose on it, then autoplay finishing it.
#include "app/headless/monkey.h"

#include "app/headless/runner.h"
#include "game/register.h"
#include "platform/audio/mixer.h"
#include "platform/core/library.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace headless {

MonkeyResult RunMonkey(const MonkeyOptions& o) {
    MonkeyResult result;
    game::RegisterGame();
    sp::Mixer mixer; // outlives the engine, whose teardown stops its voices
    sp::Engine engine({o.root, o.seed});
    Monkey monkey(o.seed);
    monkey.keys = o.keys;
    bool home = false;
    engine.onSceneLoaded = [&](int index) { home = home || index == 0; };
    monkey.Attach(engine);
    auto fail = [&](const std::string& text) {
        result.fault = text;
        result.events = monkey.events;
        result.worldCarries = monkey.worldCarries;
        result.canvasCarries = monkey.canvasCarries;
        return result;
    };
    std::string error;
    // With sound, a real mixer plays every voice the game starts (no device: it
    // renders a tick's worth of samples after each tick) and its voices are counted.
    std::vector<float> samples;
    auto tick = [&](const sp::InputFrame& in) {
        engine.Tick(in);
        if (o.sound) {
            mixer.Render(mixer.sampleRate() / sp::Engine::kTicksPerSecond, samples);
            samples.clear();
        }
    };
    // The game starts in scene 0, whose objects that outlive a load (the camera
    // target) are part of every later scene's baseline.
    if (!engine.LoadSceneNow(0, &error)) return fail("scene 0: " + error);
    if (o.sound) {
        std::vector<std::string> errors;
        if (mixer.LoadCatalog(engine.library().sounds(), {o.root + "/assets"}, &errors) > 0)
            return fail("sounds: " + errors.front());
        engine.SetAudioBackend(&mixer);
        engine.prepareScene = [&](int index, std::string*) {
            std::vector<std::string> decodeErrors;
            mixer.KeepDecoded(engine.library().NamedStrings(index), &decodeErrors);
#if defined(__GLIBC__)
            // As the native shell does: the tunes just dropped go back to the
            // system, so the soak's resident size is what is still held.
            malloc_trim(0);
#endif
            return true;
        };
    }
    for (int i = 0; i < 60; ++i)
        tick({});
    for (int round = 0; round < o.rounds; ++round) {
        for (int scene : o.scenes) {
            if (!engine.LoadSceneNow(scene, &error))
                return fail("scene " + std::to_string(scene) + ": " + error);
            const int64_t until = monkey.events + o.eventsPerScene;
            while (monkey.events < until) {
                tick(monkey.Next(engine));
                ++result.frames;
                if (!monkey.Check(engine, &result.fault)) return fail(result.fault);
            }
            tick(monkey.LiftAll());
            tick({});
            result.frames += 2;
            if (!monkey.Check(engine, &result.fault)) return fail(result.fault);
            if (scene == 0 || !o.autoplayAfter) continue;
            // Whatever the monkey left, autoplay still finishes the scene (from a fresh
            // load where the monkey went home or pressed a key).
            if (engine.activeSceneIndex() != scene && !engine.LoadSceneNow(scene, &error))
                return fail("scene " + std::to_string(scene) + ": " + error);
            Autoplay autoplay;
            InputScript script;
            home = false;
            for (int64_t f = 0; !home; ++f) {
                if (f > int64_t(o.autoplaySeconds * sp::Engine::kTicksPerSecond))
                    return fail("scene " + std::to_string(scene) +
                                ": autoplay did not finish it after the monkey");
                autoplay.Plan(engine, script, f);
                tick(script.Frame(f));
                ++result.frames;
                if (!monkey.Check(engine, &result.fault)) return fail(result.fault);
            }
            ++result.finished;
            if (o.afterScene) o.afterScene(engine, scene);
        }
        if (o.afterRound && !o.afterRound(engine, round, monkey.events)) break;
    }
    result.events = monkey.events;
    result.worldCarries = monkey.worldCarries;
    result.canvasCarries = monkey.canvasCarries;
    result.ok = true;
    return result;
}

} // namespace headless
