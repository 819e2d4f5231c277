// The slot scene's simulation tick with the completion window open and its
// confetti raining at full rate (a batch of 1 to 3 pieces every 0.033 s),
// against the same scene before the window opens. Simulation only: no
// renderer, no trace.
//   BM_SlotSceneTick: three items dealt, panda idling, hint counting down.
//   BM_SlotSceneTickWhileConfettiRains: the 6 s the game keeps the window open
//     before it loads the start scene (up to ~330 pieces); time per tick.
//   BM_SlotSceneTickConfettiSteady: after 30 s of rain, when pieces fall out as
//     fast as they come in (~460 pieces); the upper bound.
#include "game/register.h"
#include "game/shared/effects.h"
#include "platform/core/engine.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kWindowOpenTicks = 6 * 60;

std::unique_ptr<sp::Engine> DealtSlotScene() {
    game::RegisterGame();
    auto e = std::make_unique<sp::Engine>(sp::EngineConfig{SORTPLAY_SOURCE_ROOT, 1});
    if (!e->LoadSceneNow(1)) return nullptr;
    for (int i = 0; i < 180; ++i)
        e->Tick(); // the three slots are dealt
    return e;
}

void OpenWindow(sp::Engine& e) {
    e.ForEachObject([](sp::SceneObject& o) {
        if (o.name == "ConfettiWindow") o.SetActive(true);
    });
}

size_t Pieces(const sp::Engine& e) {
    auto* script = e.FindObjectOfType<game::ConfettiScript>();
    return script ? script->ConfettiList().size() : 0;
}

void BM_SlotSceneTick(benchmark::State& state) {
    auto e = DealtSlotScene();
    if (!e) return state.SkipWithError("scene 1 did not load");
    for (auto _ : state)
        e->Tick();
}
BENCHMARK(BM_SlotSceneTick)->Unit(benchmark::kMicrosecond);

void BM_SlotSceneTickWhileConfettiRains(benchmark::State& state) {
    int64_t ticks = 0;
    size_t lastPieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = DealtSlotScene();
        if (!e) return state.SkipWithError("scene 1 did not load");
        OpenWindow(*e);
        state.ResumeTiming();
        for (int i = 0; i < kWindowOpenTicks; ++i)
            e->Tick();
        ticks += kWindowOpenTicks;
        state.PauseTiming();
        lastPieces = Pieces(*e);
        e.reset();
        state.ResumeTiming();
    }
    // Seconds of CPU per tick, shown with an SI prefix (u = microseconds).
    state.counters["per_tick"] =
        benchmark::Counter(double(ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pieces_at_end"] = double(lastPieces);
}
BENCHMARK(BM_SlotSceneTickWhileConfettiRains)->Unit(benchmark::kMillisecond);

void BM_SlotSceneTickConfettiSteady(benchmark::State& state) {
    auto e = DealtSlotScene();
    if (!e) return state.SkipWithError("scene 1 did not load");
    OpenWindow(*e);
    for (int i = 0; i < 30 * 60; ++i)
        e->Tick();
    for (auto _ : state)
        e->Tick();
    state.counters["pieces"] = double(Pieces(*e));
}
BENCHMARK(BM_SlotSceneTickConfettiSteady)->Unit(benchmark::kMicrosecond);

} // namespace
