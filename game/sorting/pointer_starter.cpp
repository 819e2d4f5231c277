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
    return (slot == 1 ? pointer1 : slot == 2 ? pointer2 : pointer3).get();
}

void PointerStarter::Update() {
    if (screenTouched) {
        // One hand per frame; a removed hand is gone from the next frame on.
        for (sp::Ref<sp::SceneObject>* hand : {&pointer1, &pointer2, &pointer3}) {
            if (sp::SceneObject* h = hand->get()) {
                if (auto* p = h->GetComponent<Pointer>())
                    p->DestroyNow();
                else
                    sp::engine().Destroy(h);
                break;
            }
        }
    }
    --touchCountTime;
    if (touchCountTime <= 0 && activeTimer) CheckPositions();
}

void PointerStarter::CheckPositions() {
    // Only the end of a drag restarts the countdown.
    activeTimer = false;
    if (!PosChild1 || !PosChild2 || !PosChild3) return;
    randNr = sp::engine().random().Range(1, 4);
    sp::SceneObject* slot = (randNr == 1 ? pos1 : randNr == 2 ? pos2 : pos3).get();
    sp::SceneObject* target = (randNr == 1   ? pos1EmpyPlace
                               : randNr == 2 ? pos2EmpyPlace
                                             : pos3EmpyPlace)
                                  .get();
    Report("randNr", sp::TraceEvent("hint").Int("value", randNr));
    if (!slot || !pointerPrefab) return;
    sp::SceneObject* hand = sp::engine().Instantiate(pointerPrefab, &slot->transform);
    if (!hand) return;
    (randNr == 1 ? pointer1 : randNr == 2 ? pointer2 : pointer3) = hand->ref();
    if (auto* p = hand->GetComponent<Pointer>()) {
        p->To(target);
        if (randNr == 1)
            p->Run1(true);
        else if (randNr == 2)
            p->Run2(true);
        else
            p->Run3(true);
    }
}

void RegisterPointerStarter(sp::Registry& r) {
    r.Add<PointerStarter>("PointerStarter")
        .Field("pos1", &PointerStarter::pos1)
        .Field("pos2", &PointerStarter::pos2)
        .Field("pos3", &PointerStarter::pos3)
        .Field("pointerPrefab", &PointerStarter::pointerPrefab)
        .Op("CheckPositions", &PointerStarter::CheckPositions);
}

} // namespace game
