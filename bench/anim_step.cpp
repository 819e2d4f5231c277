// Cost of animation controllers: 50 animated objects, each playing a looping
// 1 s clip of 6 tracks (relative position, scale, rotation, colour on the
// object; rotation of a child; sprite swaps of a grandchild) with 2 events.
//   anim_step_50: Animator::Step of all 50, one iteration = one tick (time per
//                 iteration is the cost per tick).
//   anim_engine_tick_50: a whole engine tick with the same 50 objects (finding
//                 the animators, every other phase, and the steps).
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/library.h"
#include "platform/render/sprite.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

class BeatCounter : public sp::Component {
  public:
    void Beat(int n) { beats += n; }
    int beats = 0;
};

const char* kController = R"({
  "states": [{"name": "Run", "clip": {
    "length": 1, "loop": true,
    "tracks": [
      {"property": "position", "relative": true, "ease": "ease-in-out",
       "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.3, "value": [0, 3]}, {"time": 1, "value": [0, 0]}]},
      {"property": "scale", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": [1.2, 0.8]}, {"time": 1, "value": 1}]},
      {"property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 15}, {"time": 1, "value": 0}]},
      {"property": "color", "keys": [{"time": 0, "value": [1, 1, 1, 1]}, {"time": 0.5, "value": [1, 0.5, 0.5, 0.8]},
                                     {"time": 1, "value": [1, 1, 1, 1]}]},
      {"path": "Arm", "property": "rotation", "ease": "ease-in-out",
       "keys": [{"time": 0, "value": -20}, {"time": 0.5, "value": 20}, {"time": 1, "value": -20}]},
      {"path": "Arm/Hand", "property": "sprite",
       "keys": [{"time": 0, "value": "open"}, {"time": 0.25, "value": "shut"}, {"time": 0.75, "value": "open"}]}
    ],
    "events": [{"time": 0, "name": "Beat", "int": 1}, {"time": 0.5, "name": "Beat", "int": 2}]
  }}]
})";

struct Crowd {
    explicit Crowd(int count) : engine(sp::EngineConfig{"", 1}) {
        static bool registered = false;
        if (!registered) {
            registered = true;
            sp::Registry::Get().Add<BeatCounter>("BenchBeatCounter").Op("Beat", &BeatCounter::Beat);
        }
        engine.library().mutableSprites().Add("open", sp::SpriteInfo{});
        engine.library().mutableSprites().Add("shut", sp::SpriteInfo{});
        auto desc = sp::ParseController(nlohmann::json::parse(kController), "bench", engine.library());
        for (int i = 0; i < count; ++i) {
            sp::SceneObject* body = engine.CreateObject("Body" + std::to_string(i));
            body->transform.localPosition = {float(i), 0, 0};
            body->AddComponent<sp::SpriteRenderer>()->SetSprite("open");
            body->AddComponent<BeatCounter>();
            sp::SceneObject* arm = engine.CreateObject("Arm", body);
            sp::SceneObject* hand = engine.CreateObject("Hand", arm);
            hand->AddComponent<sp::SpriteRenderer>()->SetSprite("open");
            auto* a = body->AddComponent<sp::Animator>();
            a->SetController(desc);
            animators.push_back(a);
        }
        engine.Tick(); // Start of every component
    }
    sp::Engine engine;
    std::vector<sp::Animator*> animators;
};

void BM_AnimStep50(benchmark::State& state) {
    Crowd crowd(50);
    for (auto _ : state)
        for (sp::Animator* a : crowd.animators)
            a->Step();
    if (crowd.animators.front()->GetComponent<BeatCounter>()->beats == 0)
        state.SkipWithError("no event fired");
    state.SetItemsProcessed(state.iterations() * int64_t(crowd.animators.size()));
}
BENCHMARK(BM_AnimStep50)->Name("anim_step_50")->Unit(benchmark::kMicrosecond);

void BM_AnimEngineTick50(benchmark::State& state) {
    Crowd crowd(50);
    for (auto _ : state)
        crowd.engine.Tick();
}
BENCHMARK(BM_AnimEngineTick50)->Name("anim_engine_tick_50")->Unit(benchmark::kMicrosecond);

} // namespace
