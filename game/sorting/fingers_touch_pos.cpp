// The slot game's drag handler; see fingers_touch_pos.h.
#include "game/sorting/fingers_touch_pos.h"

#include "game/sorting/manager_pos.h"
#include "platform/anim/animator.h"

namespace game {

void FingersTouchPos::JudgeRelease(DragSource) {
    const DroppedItem item = Dropped();
    // Rejected releases leave here, before any steps exist, so nothing is sorted and no slot is
    // handed back.
    if (!emptyPlace || !ReleaseRule().Accepts(transform().position(), item.target)) {
        PlayWrongDrop(kFeedback, item);
        return;
    }
    CorrectDropSteps steps = SlotGameSteps(*this, dropNR, parentName, dp);
    // This replaces whatever `afterSnap` held, and it must be set before `PlayCorrectDrop` takes
    // the steps. `isScene5` is read when the step runs, not when it is built.
    steps.afterSnap = [this] {
        if (!isScene5) return;
        // The container is looked up by number again at that point; one without an Animator is
        // passed over silently.
        if (sp::Ref<sp::SceneObject> container = Numbered(dropPoint, dropNR, {}))
            if (auto* a = container->GetComponent<sp::Animator>()) a->SetTrigger("Activate");
    };
    PlayCorrectDrop(kFeedback, item, steps);
}

void RegisterFingersTouchPos(sp::Registry& r) {
    auto b = r.Add<FingersTouchPos>("FingersTouchPos");
    RegisterDropNeeds(b, FingersTouchPos::kFeedback, 3);
    b.Needs<ManagerPos>("the slot game's controller ManagerPos")
        .Field("BringToFront", &FingersTouchPos::BringToFront)
        .Field("DragScale", &FingersTouchPos::DragScale)
        .Field("effects", &FingersTouchPos::effects)
        .Field("isScene5", &FingersTouchPos::isScene5)
        .Field("dropNR", &FingersTouchPos::dropNR);
}

} // namespace game
