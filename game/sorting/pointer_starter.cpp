// The idle hint; see pointer_starter.h.
#include "game/sorting/pointer_starter.h"

#include "platform/render/sprite.h"

namespace game {

namespace {
void Report(const char* field, sp::TraceEvent e) {
    sp::engine().Emit(e.Str("field", field));
}
} // namespace

// ---- Pointer -------------------------------------------------------------------------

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

// ---- PointerStarter -------------------------------------------------------------------

void PointerStarter::ScreenTouched(bool v) {
    screenTouched = v;
    Report("ScreenTouched", sp::TraceEvent("hint").Bool("value", v));
}
void PointerStarter::ActiveTimer(bool v) {
    activeTimer = v;
    Report("ActiveTimer", sp::TraceEvent("hint").Bool("value", v));
}
void PointerStarter::TouchCountTime(float v) {
    touchCountTime = sp::TicksForSeconds(v);
    Report("TouchCountTime", sp::TraceEvent("hint").Num("value", v));
}

sp::SceneObject* PointerStarter::PointerOf(int slot) const {
    return slot >= 1 && slot <= 3 ? pointer[size_t(slot - 1)].get() : nullptr;
}

void PointerStarter::Update() {
    if (screenTouched) {
        // One hand per frame; a removed hand is gone from the next frame on.
        for (sp::Ref<sp::SceneObject>& hand : pointer) {
            if (sp::SceneObject* h = hand.get()) {
                // A hand cloned from a template without a Pointer is destroyed directly.
                if (auto* p = h->GetComponent<Pointer>())
                    p->DestroyNow();
                else
                    sp::engine().Destroy(h);
                break;
            }
        }
    }
    // The count runs on below zero while the timer is off. Switching the timer on without setting
    // a new time would therefore try a hint in the very next Update.
    --touchCountTime;
    if (touchCountTime <= 0 && activeTimer) CheckPositions();
}

void PointerStarter::CheckPositions() {
    // Only the end of a drag restarts the countdown.
    activeTimer = false;
    if (!PosChild1 || !PosChild2 || !PosChild3) return;
    // The upper bound is exclusive: the result is 1, 2 or 3, and randNr - 1 indexes arrays of
    // three.
    randNr = sp::engine().random().Range(1, 4);
    sp::SceneObject* slot = pos[size_t(randNr - 1)].get();
    sp::SceneObject* target = EmpyPlace(randNr).get();
    Report("randNr", sp::TraceEvent("hint").Int("value", randNr));
    if (!slot || !pointerPrefab) return;
    sp::SceneObject* hand = sp::engine().Instantiate(pointerPrefab, &slot->transform);
    if (!hand) return;
    pointer[size_t(randNr - 1)] = hand->ref();
    if (auto* p = hand->GetComponent<Pointer>()) {
        // Without a target the hand stays where it is, but its lifetime still runs out.
        p->To(target);
        // Pointer does nothing until one of its run flags is set; this starts both the glide and
        // its lifetime.
        if (randNr == 1)
            p->Run1(true);
        else if (randNr == 2)
            p->Run2(true);
        else
            p->Run3(true);
    }
}

void RegisterPointerStarter(sp::Registry& r) {
    r.Add<Pointer>("Pointer").Op("DestroyNow", &Pointer::DestroyNow);
    auto b = r.Add<PointerStarter>("PointerStarter");
    for (size_t k = 0; k < 3; ++k)
        b.Field("pos" + std::to_string(k + 1),
                [k](PointerStarter& p) -> sp::Ref<sp::SceneObject>& { return p.pos[k]; });
    b.Field("pointerPrefab", &PointerStarter::pointerPrefab)
        .Op("CheckPositions", &PointerStarter::CheckPositions);
}

} // namespace game
