// Simulation speed of the sorting games and scene load time.
//   BM_AutoplayTicks/scene:N: whole autoplayed games of scene N (1 the slot
//     game, 2 the multi-container game, 9 and 10 their canvas versions; goal
//     for scene 2: 20,000 ticks a second); items_per_second = ticks per second.
//   scene_load: loading the slot scene (parse cached after the first load, as in a run).
#include "app/headless/runner.h"
#include "game/register.h"
#include "platform/core/library.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AutoplayTicks(benchmark::State& state) {
    int64_t ticks = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        headless::RunOptions o;
        o.root = SORTPLAY_SOURCE_ROOT;
        o.scene = int(state.range(0));
        o.seed = seed++;
        o.seconds = 120;
        o.autoplay = true;
        headless::RunResult r = headless::Run(o);
        if (r.exitCode != 0) state.SkipWithError(r.message.c_str());
        ticks += r.frames;
    }
    state.SetItemsProcessed(ticks);
}
BENCHMARK(BM_AutoplayTicks)
    ->Arg(1)
    ->Arg(2)
    ->Arg(9)
    ->Arg(10)
    ->ArgNames({"scene"})
    ->Unit(benchmark::kMillisecond);

void BM_SceneLoad(benchmark::State& state) {
    game::RegisterGame();
    sp::Engine e({SORTPLAY_SOURCE_ROOT, 1});
    std::string err;
    bool cold = state.range(0) == 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            e.library().LoadIndex(); // drops the parsed scenes: the next load reads and validates the file
            state.ResumeTiming();
        }
        if (!e.LoadSceneNow(1, &err)) state.SkipWithError(err.c_str());
    }
}
BENCHMARK(BM_SceneLoad)->Arg(0)->Arg(1)->ArgNames({"cached"})->Unit(benchmark::kMicrosecond);

} // namespace
