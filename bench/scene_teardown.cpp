// Loading and leaving a scene of many objects: both should grow linearly with
// the number of objects.
//   BM_LoadBigScene/objects:N: instantiating a scene of N objects (its file parsed once, as in a run).
//   BM_LeaveBigScene/objects:N: leaving it for a small scene (every object through OnDisable and
//     OnDestroy, then freed). Time per object (the `per_object` counter) should stay about flat from
//     1k to 100k objects.
// The scene is made here: N/4 roots of one parent with three children, each object with a collider.
#include "app/headless/runner.h"
#include "game/register.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

/// A project folder with scene 0 (one object) and scene 1 (`objects` objects), made once per size.
const std::string& BigSceneRoot(int objects) {
    static struct Folders {
        std::map<int, std::string> made;
        ~Folders() {
            for (auto& [n, dir] : made)
                fs::remove_all(dir);
        }
    } folders;
    auto& root = folders.made[objects];
    if (!root.empty()) return root;
    std::string dir = (fs::temp_directory_path() / "sortplay-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    root = dir;
    fs::create_directories(dir + "/scenes");
    fs::create_directories(dir + "/assets");
    std::ofstream(dir + "/assets/sprites.json") << R"({"sprites": {"dot": {"size": [4, 4]}}})";
    std::ofstream(dir + "/assets/sounds.json") << R"({"clips": {}})";
    std::ofstream(dir + "/scenes/index.json")
        << R"({"scenes": [{"index": 0, "name": "Small", "file": "small.json"},)"
        << R"( {"index": 1, "name": "Big", "file": "big.json"}]})";
    std::ofstream(dir + "/scenes/small.json") << R"({"objects": [{"name": "Only"}]})";
    const std::string leaf = R"({"name":"c","components":[{"type":"BoxCollider2D"}]})";
    std::ofstream big(dir + "/scenes/big.json");
    big << R"({"objects":[)";
    for (int i = 0; i < objects / 4; ++i)
        big << (i ? "," : "") << R"({"name":"r","components":[{"type":"BoxCollider2D"}],"children":[)" << leaf
            << ',' << leaf << ',' << leaf << "]}";
    big << "]}";
    return root;
}

/// Loads the big scene and goes back to the small one, timing the load or the leaving.
void LoadAndLeave(benchmark::State& state, bool timeTheLoad) {
    game::RegisterGame();
    const int objects = int(state.range(0));
    sp::Engine e({BigSceneRoot(objects), 1});
    std::string err;
    // Once untimed: the file is read and checked on the first load only, as in a run.
    if (!e.LoadSceneNow(1, &err) || !e.LoadSceneNow(0, &err)) state.SkipWithError(err.c_str());
    for (auto _ : state) {
        if (!timeTheLoad) state.PauseTiming();
        if (!e.LoadSceneNow(1, &err)) state.SkipWithError(err.c_str());
        if (timeTheLoad)
            state.PauseTiming();
        else
            state.ResumeTiming();
        if (!e.LoadSceneNow(0, &err)) state.SkipWithError(err.c_str());
        if (timeTheLoad) state.ResumeTiming();
    }
    state.counters["per_object"] = benchmark::Counter(
        double(state.iterations()) * objects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LoadBigScene(benchmark::State& state) {
    LoadAndLeave(state, true);
}
void BM_LeaveBigScene(benchmark::State& state) {
    LoadAndLeave(state, false);
}

BENCHMARK(BM_LoadBigScene)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgNames({"objects"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaveBigScene)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgNames({"objects"})
    ->Unit(benchmark::kMillisecond);

} // namespace
