#include "game/sorting/pointer.h"

#include "platform/render/sprite.h"

namespace game {

void Pointer::Start() {
    from = gameObject().ref();
}

void Pointer::Update() {
    if (!run1 && !run2 && !run3) return;
    ++currentLerpTime;
    // Counted in whole ticks like the engine's waits: 3.05 s is 183 ticks.
    const int64_t life = sp::TicksForSeconds(lerpTime - 27);
    if (currentLerpTime > life) sp::engine().Destroy(&gameObject()); // at the end of this frame
    // Drawn on the pose clock (its template says so), it leaves on the last pose frame of its life.
    if (sp::engine().poseFrame() && currentLerpTime + sp::Engine::kPoseTicks > life)
        if (auto* sprite = GetComponent<sp::SpriteRenderer>()) sprite->color.a = 0;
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
