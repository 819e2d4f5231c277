// The sprite games' drag handlers and pointer twins, registered under their
// names with their fields, and the little each does besides its kind's rules;
// each is declared over DragPicture in its header.
#include "game/sorting/fingers_touch_default.h"
#include "game/sorting/fingers_touch_moving.h"
#include "game/sorting/fingers_touch_multi.h"
#include "game/sorting/fingers_touch_pos.h"
#include "game/sorting/sprite_touch_default.h"
#include "game/sorting/sprite_touch_moving.h"
#include "game/sorting/sprite_touch_multi.h"
#include "game/sorting/sprite_touch_pos.h"
#include "platform/anim/animator.h"

namespace game {

void FingersTouchPos::ExtraSteps(CorrectDropSteps& steps) {
    steps.afterSnap = [this] {
        if (!isScene5) return;
        if (sp::SceneObject* container = Container(dropNR))
            if (auto* a = container->GetComponent<sp::Animator>()) a->SetTrigger("Activate");
    };
}

void RegisterFingersTouchPos(sp::Registry& r) {
    RegisterPicture<FingersTouchPos>(r, "FingersTouchPos", "the slot game's controller ManagerPos")
        .Field("effects", &FingersTouchPos::effects)
        .Field("isScene5", &FingersTouchPos::isScene5)
        .Field("dropNR", &FingersTouchPos::dropNR);
}

DropRule FingersTouchMulti::Rule() {
    // Without its controller nothing is near enough to drop on.
    const ManagerMulti* manager = ManagerMulti::MyInstance();
    return DropRule::Box(manager ? manager->DistanceToDropPoint()
                                 : decltype(manager->DistanceToDropPoint()){});
}

void RegisterFingersTouchMulti(sp::Registry& r) {
    RegisterPicture<FingersTouchMulti>(r, "FingersTouchMulti",
                                       "the multi-container game's controller ManagerMulti")
        .Field("effects", &FingersTouchMulti::effects);
}

DropRule FingersTouchDefault::ReleaseRule(DragSource) const {
    const ManagerDifferentSizes* m = ManagerDifferentSizes::MyInstance();
    // With the controller switched off no release is near enough.
    return m ? DropRule::Box(m->DistanceToDropPointX(), m->DistanceToDropPointY()) : DropRule::Box(-1, -1);
}

void RegisterFingersTouchDefault(sp::Registry& r) {
    RegisterPicture<FingersTouchDefault>(r, "FingersTouchDefault",
                                         "the size game's controller ManagerDifferentSizes")
        .Field("effects", &FingersTouchDefault::effects);
}

void RegisterFingersTouchMoving(sp::Registry& r) {
    RegisterPicture<FingersTouchMoving>(r, "FingersTouchMoving", "the train game's controller ManagerMoving")
        .Field("effects", &FingersTouchMoving::effects);
    RegisterSpriteTouchMoving(r);
}

void RegisterSpriteTouchPos(sp::Registry& r) {
    RegisterPicture<SpriteTouchPos>(r, "SpriteTouchPos", "the slot game's controller ManagerPos")
        .Field("usingComputer", &SpriteTouchPos::usingComputer)
        .Field("effects", &SpriteTouchPos::effects)
        .Field("dropNR", &SpriteTouchPos::dropNR);
}

void RegisterSpriteTouchMulti(sp::Registry& r) {
    RegisterPicture<SpriteTouchMulti>(r, "SpriteTouchMulti",
                                      "the multi-container game's controller ManagerMulti")
        .Field("usingComputer", &SpriteTouchMulti::usingComputer)
        .Field("effects", &SpriteTouchMulti::effects);
}

void RegisterSpriteTouchDefault(sp::Registry& r) {
    RegisterPicture<SpriteTouchDefault>(r, "SpriteTouchDefault",
                                        "the size game's controller ManagerDifferentSizes")
        .Field("usingComputer", &SpriteTouchDefault::usingComputer)
        .Field("effects", &SpriteTouchDefault::effects)
        .Field("dropNr", &SpriteTouchDefault::dropNr);
}

void RegisterSpriteTouchMoving(sp::Registry& r) {
    RegisterPicture<SpriteTouchMoving>(r, "SpriteTouchMoving", "the train game's controller ManagerMoving");
}

} // namespace game
