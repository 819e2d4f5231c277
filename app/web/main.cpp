// The browser shell: the engine in a canvas.
//
// It creates the engine, registers the game, loads scene 0, and runs the fixed
// 60 Hz tick from requestAnimationFrame through the frame driver the native
// shell uses too (app/frame/frame_driver.h; web_frame.cpp); a hidden page
// counts no game time. The page's events become fingers and keys in
// web_input.cpp; the canvas backing store follows the element's size times
// the device pixel ratio (web_canvas.cpp), so the picture stays sharp. Sound
// goes to Web Audio through web_audio.cpp, unlocked by the first touch.
//
// The page's start package is mounted at /sortplay (scenes/ and assets/); the
// rest arrives after the first frame (scene_fetch.h).
// Query options, for tests: ?seed=N fixes the random seed; ?speed=N runs N
// ticks per display frame of 1/60 s (fast-forward, 1 to 8).
#include "app/web/scene_fetch.h"
#include "app/web/web_audio.h"
#include "app/web/web_page.h"
#include "app/web/web_settings.h"
#include "app/web/web_shell.h"

#include "game/register.h"
#include "platform/core/library.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace {

int SpeedFromPage() {
    int speed = EM_ASM_INT({
        var m = /[?&]speed=([0-9]+)/.exec(location.search);
        return m ? Number(m[1]) : 1;
    });
    return std::clamp(speed, 1, 8);
}

uint32_t SeedFromPage() {
    int seed = EM_ASM_INT({
        var m = /[?&]seed=([0-9]+)/.exec(location.search);
        return m ? (Number(m[1]) >>> 0) : 0;
    });
    if (seed) return uint32_t(seed);
    return uint32_t(emscripten_random() * 4294967295.0) | 1u;
}

} // namespace

namespace sp::web {

Page* g_page = nullptr;

Engine* CurrentEngine() {
    return g_page ? g_page->engine.get() : nullptr;
}

void Mark(const char* name) {
    EM_ASM(
        {
            if (self.performance && performance.mark) performance.mark(UTF8ToString($0));
        },
        name);
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "sortplay: %s\n", what.c_str());
    EM_ASM(
        {
            if (Module.onAbort) Module.onAbort(UTF8ToString($0));
        },
        what.c_str());
}

} // namespace sp::web

int main() {
    using namespace sp::web;
    Mark("sortplay-main");
    static Page page;
    g_page = &page;
    Page& p = page;

    game::RegisterGame();
    p.engine = std::make_unique<sp::Engine>(sp::EngineConfig{kRoot, SeedFromPage()});
    p.driver = std::make_unique<shell::FrameDriver>(*p.engine);
    p.speed = SpeedFromPage();
    p.driver->clock().SetSpeed(p.speed);
    p.driver->WatchQuiet(true);
    p.engine->onError = [](const std::string& text) {
        std::fprintf(stderr, "sortplay: error: %s\n", text.c_str());
    };
    KeepTrace(*p.engine);
    UseStoredSettings(*p.engine);

    // The start scene's pages first, to the decoder worker: decoded there while
    // this thread reads the catalogs and the scene (the first frame waits for them).
    FollowCanvasSize(p);
    if (!CreateContext(p)) return 1;
    Mark("sortplay-context");
    if (!InitRenderer(p, true)) return 1;
    StartPagesUp(p);
    Mark("sortplay-renderer");

    // The catalogs first: the mixer decodes the clips before scene 0 can play one.
    try {
        p.engine->library().LoadIndex();
    } catch (const std::exception& e) {
        Fail(e.what());
        return 1;
    }
    Mark("sortplay-index");
    StartAudio(*p.engine, kRoot);
    Mark("sortplay-audio");

    std::string error;
    if (!p.engine->LoadSceneNow(0, &error)) {
        Fail("the first scene could not be loaded: " + error);
        return 1;
    }
    AudioForScene(*p.engine, 0); // its music, once the clips are in

    Mark("sortplay-scene");
    KeepScenesComing(p);
    ListenForInput(p);
    StartFrames(p);
    return 0; // the runtime stays alive for the frame loop
}
