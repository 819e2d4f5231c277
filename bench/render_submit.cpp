// Renderer cost for a frame of 300 sprites at 1280 x 720 on the offscreen
// GL context (Mesa llvmpipe here: a software rasterizer, so "with finish"
// mostly measures the CPU drawing pixels, not what a GPU would take).
//
// - BM_Prepare300Sprites: our own CPU work alone: vertices and batches, no GL.
// - BM_Submit300Sprites: Draw() alone: vertex building, the buffer upload and
//   the draw calls, glFinish excluded (each iteration waits for the GL outside
//   the timed part, so queued work never piles up).
// - BM_Submit300SpritesWithFinish: the same with glFinish timed too.
// - BM_BuildDrawList300Sprites: sp::BuildDrawList of an engine holding 300
//   sprite objects (scene 0 plus 300 made here).
// - BM_BuildAndSubmit300Sprites: that plus Draw(), glFinish excluded.
//
// On llvmpipe the GL calls themselves cost CPU time that grows with the
// quads' area on screen (its vertex processing and binning run in the
// calling thread); a GPU driver does not have that part.
//
// Built only where the SDL offscreen renderer is linked in.
#if defined(SORTPLAY_HAS_GL_OFFSCREEN)

#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/offscreen.h"
#include "platform/render/sprite.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kSprites = 300;
constexpr int kCell = 128, kPage = 2048; // 256 cells of 128 x 128 on one page

/// An atlas with a cell for each name, coloured discs on transparent ground.
std::string WriteBenchAtlas(const std::vector<std::string>& names) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("sortplay-bench-atlas-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(dir);
    std::vector<uint8_t> page(size_t(kPage) * kPage * 4, 0);
    std::string sprites;
    for (size_t i = 0; i < names.size() && i < 256; ++i) {
        const int x0 = int(i % 16) * kCell, y0 = int(i / 16) * kCell;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const float dx = float(x) - 63.5f, dy = float(y) - 63.5f;
                const float alpha = std::clamp(62.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                uint8_t* p = &page[(size_t(y0 + y) * kPage + size_t(x0 + x)) * 4];
                p[0] = uint8_t(40 + i * 7), p[1] = uint8_t(200 - i * 3), p[2] = uint8_t(90 + i * 11);
                p[3] = uint8_t(alpha * 255);
            }
        sprites += std::string(sprites.empty() ? "" : ",") + "\"" + names[i] +
                   "\": {\"page\": 0, \"x\": " + std::to_string(x0) + ", \"y\": " + std::to_string(y0) +
                   ", \"w\": 128, \"h\": 128}";
    }
    sp::gl::WritePng(dir + "/atlas_0.png", kPage, kPage, page);
    std::ofstream(dir + "/atlas.json") << "{\"pages\": [\"atlas_0.png\"], \"sprites\": {" << sprites << "}}";
    return dir;
}

struct Fixture {
    std::vector<sp::SpriteInfo> infos;
    sp::DrawList list;
    sp::gl::OffscreenRenderer shot;
    bool ok = false;

    Fixture() {
        for (int i = 0; i < 64; ++i)
            infos.push_back({i, "bench_" + std::to_string(i)});
        std::vector<std::string> names;
        for (auto& info : infos)
            names.push_back(info.name);
        std::string error;
        ok = shot.Open(1280, 720, WriteBenchAtlas(names), &error);
        if (!ok) std::fprintf(stderr, "render bench: %s\n", error.c_str());
        // 300 sprites of 160 logical pixels, turned a little each, spread over the screen.
        list.clear = {0.5f, 0.7f, 0.9f, 1};
        for (int i = 0; i < kSprites; ++i) {
            sp::DrawQuad q;
            q.sprite = &infos[size_t(i % 64)];
            const float cx = float((i * 389) % 1920), cy = float((i * 241) % 1080), angle = float(i) * 0.1f;
            const float c = std::cos(angle) * 80, s = std::sin(angle) * 80;
            q.corner[0] = {cx - c + s, cy + s + c};
            q.corner[1] = {cx + c + s, cy - s + c};
            q.corner[2] = {cx + c - s, cy - s - c};
            q.corner[3] = {cx - c - s, cy + s - c};
            q.color = {1, 1, 1, i % 10 == 0 ? 0.5f : 1.0f};
            list.quads.push_back(q);
        }
    }
    void Finish() { shot.renderer().gl().Finish(); }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_Prepare300Sprites(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.ok) return state.SkipWithError("no GL context");
    for (auto _ : state)
        f.shot.renderer().Prepare(f.list);
}
BENCHMARK(BM_Prepare300Sprites)->Unit(benchmark::kMicrosecond);

void BM_Submit300Sprites(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.ok) return state.SkipWithError("no GL context");
    std::vector<uint8_t> unused;
    f.shot.Render(f.list, unused); // binds the target
    for (auto _ : state) {
        f.shot.renderer().Draw(f.list, 1280, 720);
        state.PauseTiming();
        f.Finish();
        state.ResumeTiming();
    }
    state.counters["drawCalls"] = f.shot.renderer().lastFrame().drawCalls;
}
BENCHMARK(BM_Submit300Sprites)->Unit(benchmark::kMillisecond);

void BM_Submit300SpritesWithFinish(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.ok) return state.SkipWithError("no GL context");
    std::vector<uint8_t> unused;
    f.shot.Render(f.list, unused);
    for (auto _ : state) {
        f.shot.renderer().Draw(f.list, 1280, 720);
        f.Finish();
    }
}
BENCHMARK(BM_Submit300SpritesWithFinish)->Unit(benchmark::kMillisecond);

/// Scene 0 with 300 more sprite objects, each showing a catalog sprite, and an
/// offscreen renderer whose atlas has those sprites.
struct EngineFixture {
    std::unique_ptr<sp::Engine> engine;
    sp::gl::OffscreenRenderer shot;
    std::string error;

    EngineFixture() {
        game::RegisterGame();
        engine = std::make_unique<sp::Engine>(sp::EngineConfig{SORTPLAY_SOURCE_ROOT, 1});
        if (!engine->LoadSceneNow(0, &error)) return;
        std::vector<std::string> names;
        for (const auto& [name, info] : engine->sprites().all())
            names.push_back(name);
        if (names.empty() || !shot.Open(1280, 720, WriteBenchAtlas(names), &error)) return;
        shot.renderer().SetLog([](const std::string&) {});
        for (int i = 0; i < kSprites; ++i) {
            sp::SceneObject* o = engine->CreateObject("bench_" + std::to_string(i));
            auto* sprite = o->AddComponent<sp::SpriteRenderer>();
            sprite->SetSprite(names[size_t(i) % names.size()]);
            sprite->sortingOrder = i % 7;
            o->transform.localPosition = {float(i % 20) - 10, float(i / 20) - 7, 0};
            o->transform.localRotation = float(i * 13 % 360);
        }
        engine->Tick({});
    }
};

EngineFixture& SharedEngine() {
    static EngineFixture f;
    return f;
}

void BM_BuildDrawList300Sprites(benchmark::State& state) {
    EngineFixture& f = SharedEngine();
    if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
    sp::DrawList list;
    for (auto _ : state)
        sp::BuildDrawList(*f.engine, list);
    state.counters["quads"] = double(list.quads.size());
}
BENCHMARK(BM_BuildDrawList300Sprites)->Unit(benchmark::kMicrosecond);

void BM_BuildAndSubmit300Sprites(benchmark::State& state) {
    EngineFixture& f = SharedEngine();
    if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
    sp::DrawList list;
    std::vector<uint8_t> unused;
    f.shot.Render(list, unused); // binds the target
    for (auto _ : state) {
        sp::BuildDrawList(*f.engine, list);
        f.shot.renderer().Draw(list, 1280, 720);
        state.PauseTiming();
        f.shot.renderer().gl().Finish();
        state.ResumeTiming();
    }
    state.counters["quads"] = double(list.quads.size());
    state.counters["drawCalls"] = f.shot.renderer().lastFrame().drawCalls;
}
BENCHMARK(BM_BuildAndSubmit300Sprites)->Unit(benchmark::kMillisecond);

} // namespace

#endif // SORTPLAY_HAS_GL_OFFSCREEN
