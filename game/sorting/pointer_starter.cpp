/*
 * Runs the hint as a small state machine driven by Update. The drag handlers set the touch state,
 * the timer and each slot's item and target; Update counts down, clears hands during a drag and
 * calls CheckPositions at zero. CheckPositions clones a hand under a random slot and hands it over
 * to its Pointer, which moves and removes itself. The setters and the random choice also emit a
 * "hint" trace event.
 */
#include "game/sorting/pointer_starter.h"

namespace game {

namespace {
void Report(const char* field, sp::TraceEvent e) {
    sp::engine().Emit(e.Str("field", field));
}
} // namespace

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
    auto b = r.Add<PointerStarter>("PointerStarter");
    // k is captured by value because the accessor is called after the loop has ended.
    for (size_t k = 0; k < 3; ++k)
        b.Field("pos" + std::to_string(k + 1),
                [k](PointerStarter& p) -> sp::Ref<sp::SceneObject>& { return p.pos[k]; });
    b.Field("pointerPrefab", &PointerStarter::pointerPrefab)
        .Op("CheckPositions", &PointerStarter::CheckPositions);
}

} // namespace game
