#include "game/sorting/pointer.h"

namespace game {

void Pointer::Start() {
    from = gameObject().ref();
}

void Pointer::Update() {
    if (!run1 && !run2 && !run3) return;
    ++currentLerpTime;
    // Counted in whole ticks like the engine's waits: 3.05 s is 183 ticks.
    if (currentLerpTime > sp::TicksForSeconds(lerpTime - 27))
        sp::engine().Destroy(&gameObject()); // at the end of this frame
    sp::SceneObject* target = to.get();
    sp::SceneObject* self = from.get();
    if (!target || !self) return;
    // From is the hand itself: each frame covers the fraction t of what is left.
    const float t = CurrentLerpTime() / lerpTime;
    const sp::Vec3 here = self->transform.position();
    const sp::Vec3 there = target->transform.position();
    self->transform.SetPosition(here + (there - here) * t);
}

void Pointer::DestroyNow() {
    sp::engine().Destroy(&gameObject());
}

void RegisterPointer(sp::Registry& r) {
    r.Add<Pointer>("Pointer").Op("DestroyNow", &Pointer::DestroyNow);
}

} // namespace game
