// The hint hand: spawned by PointerStarter under a slot, it glides towards
// the container of the slot's item, covering each frame the fraction t of the
// way still left (t grows from 0 to about 0.1 over its life, so it starts
// slowly and closes in), and removes itself in the first frame with more than
// 3.05 s (183 ticks) of gliding counted.
#pragma once

#include "platform/core/engine.h"

namespace game {

class Pointer : public sp::Component {
  public:
    sp::SceneObject* From() const { return from.get(); }
    void From(sp::SceneObject* t) { from = t ? t->ref() : sp::Ref<sp::SceneObject>(); }
    sp::SceneObject* To() const { return to.get(); }
    void To(sp::SceneObject* t) { to = t ? t->ref() : sp::Ref<sp::SceneObject>(); }
    bool Run1() const { return run1; }
    void Run1(bool v) { run1 = v; }
    bool Run2() const { return run2; }
    void Run2(bool v) { run2 = v; }
    bool Run3() const { return run3; }
    void Run3(bool v) { run3 = v; }

    float CurrentLerpTime() const { return float(currentLerpTime) / sp::Engine::kTicksPerSecond; }

    void Start() override;
    void Update() override;
    void DestroyNow();

  private:
    float lerpTime = 30.05f;           ///< divisor of the glide fraction; the hand lives lerpTime - 27 s
    int64_t currentLerpTime = 0;       ///< ticks of gliding so far
    sp::Ref<sp::SceneObject> from, to; // transforms
    bool run1 = false, run2 = false, run3 = false;
};

} // namespace game
