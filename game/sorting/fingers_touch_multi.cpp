// The multi-container game's drag handler; see fingers_touch_multi.h.
#include "game/sorting/fingers_touch_multi.h"

#include "game/sorting/manager_multi.h"

namespace game {

// A function and not a constant like the train game's kDropRule, because the distance is a setting
// of the controller and is read at each release.
DropRule FingersTouchMulti::Rule() {
    return DropRule::Box(ManagerMulti::MyInstance()->DistanceToDropPoint());
}

void FingersTouchMulti::Awake() {
    FindContainers(dropPoint);
}

void FingersTouchMulti::Start() {
    initalPos = transform().position();
    DropPointsOf(dropPoint, dp);
    SetEmptyPlace();
    parentName = ParentName(*this);
}

// Needs dropPoint from Awake and the current dropNR; after a change of number, it must run again
// for emptyPlace and the hint to follow.
void FingersTouchMulti::SetEmptyPlace() {
    emptyPlace = Numbered(dropPoint, dropNR, emptyPlace);
    parentName = ParentName(*this);
    // PositionNumber gives 0 for a parent that is no numbered slot, and the hint is then left
    // alone.
    if (int slot = PositionNumber(parentName)) TellHintSlot(slot, &gameObject(), emptyPlace.get());
}

void FingersTouchMulti::DragReleased(DragSource) {
    const DroppedItem item{*this, emptyPlace ? emptyPlace->transform.position() : sp::Vec3{}, effects,
                           PositionNumber(parentName), enableTransform};
    // The emptyPlace test comes first because a missing container leaves the target at the zero
    // vector, which an item could happen to be near.
    if (emptyPlace && Rule().Accepts(transform().position(), item.target))
        PlayCorrectDrop(kFeedback, item, MultiGameSteps(*this, dropNR, parentName, dropPoint, dp));
    else
        PlayWrongDrop(kFeedback, item);
}

bool FingersTouchMulti::AutoplayGoal(sp::Vec3& goal) const {
    if (!emptyPlace || !GestureIdle(enableTransform)) return false;
    goal = emptyPlace->transform.position();
    return true;
}

void FingersTouchMulti::Update() {
    // At 1 unit per frame, an item 20 units from home needs about twenty frames.
    SlideHome(transform(), initalPos, enableTransform, kSlideStepPerFrame);
}

void RegisterFingersTouchMulti(sp::Registry& r) {
    auto b = r.Add<FingersTouchMulti>("FingersTouchMulti");
    RegisterDropNeeds(b, FingersTouchMulti::kFeedback, 10);
    b.Needs<ManagerMulti>("the multi-container game's controller ManagerMulti")
        .Field("BringToFront", &FingersTouchMulti::BringToFront)
        .Field("DragScale", &FingersTouchMulti::DragScale)
        .Field("effects", &FingersTouchMulti::effects);
}

} // namespace game
