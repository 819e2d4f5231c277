// The slot game's drag handler; see fingers_touch_pos.h.
#include "game/sorting/fingers_touch_pos.h"

#include "game/sorting/manager_pos.h"
#include "platform/anim/animator.h"

namespace game {

void FingersTouchPos::Awake() {
    FindContainers(dropPoint);
}

void FingersTouchPos::Start() {
    initalPos = transform().position();
    DropPointsOf(dropPoint, dp);
    parentName = ParentName(*this);
    SetEmptyPlace();
}

// Reads the parent's name afresh, since the slot number for the hint, and later for the drop, is
// taken from it.
void FingersTouchPos::SetEmptyPlace() {
    emptyPlace = Numbered(dropPoint, dropNR, emptyPlace);
    parentName = ParentName(*this);
    if (int slot = PositionNumber(parentName)) TellHintSlot(slot, &gameObject(), emptyPlace.get());
}

void FingersTouchPos::DragReleased(DragSource) {
    const DroppedItem item{*this, emptyPlace ? emptyPlace->transform.position() : sp::Vec3{}, effects,
                           PositionNumber(parentName), enableTransform};
    // An item without a container is always a wrong drop, wherever it lands, as its target is then
    // only the zero vector.
    if (!emptyPlace || !kDropRule.Accepts(transform().position(), item.target)) {
        PlayWrongDrop(kFeedback, item);
        return;
    }
    CorrectDropSteps steps = SlotGameSteps(*this, dropNR, parentName, dp);
    // This replaces any afterSnap that SlotGameSteps returned. The step captures `this`, so it has
    // to run before the sorted item is destroyed.
    steps.afterSnap = [this] {
        if (!isScene5) return;
        // The container is looked up again by number; if there is none, or it has no Animator, the
        // trigger is skipped and the drop still counts.
        if (sp::Ref<sp::SceneObject> container = Numbered(dropPoint, dropNR, {}))
            if (auto* a = container->GetComponent<sp::Animator>()) a->SetTrigger("Activate");
    };
    PlayCorrectDrop(kFeedback, item, steps);
}

bool FingersTouchPos::AutoplayGoal(sp::Vec3& goal) const {
    // No goal is offered unless the gesture is idle, so autoplay does not start a drag on an item
    // that is still busy.
    if (!emptyPlace || !GestureIdle(enableTransform)) return false;
    goal = emptyPlace->transform.position();
    return true;
}

void FingersTouchPos::Update() {
    SlideHome(transform(), initalPos, enableTransform);
}

void RegisterFingersTouchPos(sp::Registry& r) {
    auto b = r.Add<FingersTouchPos>("FingersTouchPos");
    RegisterDropNeeds(b, FingersTouchPos::kFeedback, 3);
    // Unlike the other gesture handlers, dropNR is a registered field here, so scene data can set
    // it as well as TakeDropNumber.
    b.Needs<ManagerPos>("the slot game's controller ManagerPos")
        .Field("BringToFront", &FingersTouchPos::BringToFront)
        .Field("DragScale", &FingersTouchPos::DragScale)
        .Field("effects", &FingersTouchPos::effects)
        .Field("isScene5", &FingersTouchPos::isScene5)
        .Field("dropNR", &FingersTouchPos::dropNR);
}

} // namespace game
