// What a confetti frame costs to draw: the slot scene with its completion
// window open after 30 s of rain (as many pieces as it ever holds), drawn at
// 1280 x 720 as the native window under Xvfb draws it (Renderer::DrawChanged
// into a back buffer that keeps its pixels, the changed rectangles copied out
// to the window), with glFinish, on the offscreen GL context (Mesa's llvmpipe
// here: the time is mostly its rasterizer threads). The time is the whole
// process's CPU (every thread), per frame. Its back buffer is a texture of
// the underlay's own format, so copying the whole underlay in is a plain
// memory copy here, where into the X window's back buffer under Xvfb it
// cost about 7 ms of CPU a frame (not a memory copy there): copying back only
// what lay under the last pieces costs more than the whole here and far less
// there (bench/native_cpu.sh).
//   BM_ConfettiFrame: the scene ticking and drawing, frame after frame.
//   BM_ConfettiFrameNoPieces: the same frames with the pieces left out of the
//     draw list: what the rest of the frame costs.
//   BM_StillFrame: the scene before the window opens with nothing moving (the
//     frame drawn again, unchanged): the floor.
// Built only where the SDL offscreen renderer is linked in.
#if defined(SORTPLAY_HAS_GL_OFFSCREEN)

#include "game/register.h"
#include "game/shared/effects.h"
#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/atlas.h"
#include "platform/render/gl/offscreen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct ConfettiFixture {
    sp::gl::OffscreenRenderer shot;
    std::unique_ptr<sp::Engine> engine;
    sp::DrawList list;
    bool ok = false;

    explicit ConfettiFixture(bool openWindow) {
        std::string error;
        std::string dir = SORTPLAY_BENCH_ATLAS_DIR;
        if (const char* a = std::getenv("SORTPLAY_ATLAS_DIR")) dir = a;
        sp::gl::Atlas pages;
        if (!shot.Open(1280, 720, "", &error) || !pages.Load(dir, &error, 1) ||
            !shot.renderer().UseAtlas(std::move(pages), &error) ||
            !shot.SetPresentBuffers(1, &error, /*copyChangedOut=*/true)) {
            std::fprintf(stderr, "confetti bench: %s\n", error.c_str());
            return;
        }
        game::RegisterGame();
        engine = std::make_unique<sp::Engine>(sp::EngineConfig{SORTPLAY_SOURCE_ROOT, 1});
        engine->prepareScene = [this](int index, std::string* why) {
            return shot.renderer().UseScene(index, why);
        };
        if (!engine->LoadSceneNow(1)) return;
        for (int i = 0; i < 180; ++i)
            engine->Tick(); // the three slots are dealt
        if (openWindow) {
            engine->ForEachObject([](sp::SceneObject& o) {
                if (o.name == "ConfettiWindow") o.SetActive(true);
            });
            for (int i = 0; i < 30 * 60; ++i)
                engine->Tick();
        }
        ok = true;
    }

    size_t Pieces() const {
        auto* script = engine->FindObjectOfType<game::ConfettiScript>();
        return script ? script->ConfettiList().size() : 0;
    }

    /// One frame: a tick (unless `still`), its draw list (without the
    /// pieces when `dropPieces`), drawn and finished.
    void Frame(bool still, bool dropPieces) {
        if (!still) engine->Tick();
        sp::BuildDrawList(*engine, list);
        if (dropPieces) {
            const sp::SpriteInfo* none = nullptr;
            // The pieces are the plain (untextured) quads the confetti window holds.
            list.quads.erase(std::remove_if(list.quads.begin(), list.quads.end(),
                                            [none](const sp::DrawQuad& q) { return q.sprite == none; }),
                             list.quads.end());
        }
        shot.RenderChanged(list, nullptr);
        shot.renderer().gl().Finish();
    }
};

void RunFrames(benchmark::State& state, ConfettiFixture& f, bool still, bool dropPieces) {
    if (!f.ok) return state.SkipWithError("no GL context or scene 1 did not load");
    for (int i = 0; i < 30; ++i)
        f.Frame(still, dropPieces); // warm: the underlay made, mipmaps built
    long long pixels = 0;
    for (auto _ : state) {
        f.Frame(still, dropPieces);
        pixels += f.shot.renderer().lastFrame().redrawnPixels;
    }
    state.counters["pieces"] = double(f.Pieces());
    state.counters["redrawn_px"] = benchmark::Counter(double(pixels), benchmark::Counter::kAvgIterations);
    state.counters["quads"] = double(f.list.quads.size());
}

void BM_ConfettiFrame(benchmark::State& state) {
    ConfettiFixture f(true);
    RunFrames(state, f, false, false);
}
BENCHMARK(BM_ConfettiFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ConfettiFrameNoPieces(benchmark::State& state) {
    ConfettiFixture f(true);
    RunFrames(state, f, false, true);
}
BENCHMARK(BM_ConfettiFrameNoPieces)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_StillFrame(benchmark::State& state) {
    ConfettiFixture f(false);
    RunFrames(state, f, true, false);
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

#endif // SORTPLAY_HAS_GL_OFFSCREEN
