// The slot game's drag handler; see fingers_touch_pos.h.
#include "game/sorting/fingers_touch_pos.h"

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

} // namespace game
