// The size game's drag handler; see fingers_touch_default.h.
#include "game/sorting/fingers_touch_default.h"

#include "game/sorting/manager_different_sizes.h"

namespace game {

// Fills dropPoint first, because Start and SetEmptyPlace pick the item's own container out of it
// by dropNr.
void FingersTouchDefault::Awake() {
    FindContainers(dropPoint);
}

void FingersTouchDefault::Start() {
    // The resting place is recorded once, before any drag, and Update slides a wrongly dropped
    // item back to it.
    initalPos = transform().position();
    DropPointsOf(dropPoint, dp);
    parentName = ParentName(*this);
    SetEmptyPlace();
}

void FingersTouchDefault::SetEmptyPlace() {
    emptyPlace = Numbered(dropPoint, dropNr, emptyPlace);
    parentName = ParentName(*this);
    // A slot number of 0 means the parent is not a numbered slot, so the hint is told nothing.
    if (int slot = PositionNumber(parentName)) TellHintSlot(slot, &gameObject(), emptyPlace.get());
}

void FingersTouchDefault::DragReleased(DragSource) {
    const ManagerDifferentSizes* m = ManagerDifferentSizes::MyInstance();
    // The box is built at each release, so a distance changed on the controller counts from the
    // next drop on.
    const DropRule rule = DropRule::Box(m->DistanceToDropPointX(), m->DistanceToDropPointY());
    const DroppedItem item{*this, emptyPlace ? emptyPlace->transform.position() : sp::Vec3{}, effects,
                           PositionNumber(parentName), enableTransform};
    // Without a container the target is the zero vector, so emptyPlace is tested first; otherwise
    // an item released near the origin would count as sorted.
    if (emptyPlace && rule.Accepts(transform().position(), item.target))
        PlayCorrectDrop(kFeedback, item, SizeGameSteps(*this, dropNr, parentName, dropPoint, dp));
    else
        PlayWrongDrop(kFeedback, item);
}

bool FingersTouchDefault::AutoplayGoal(sp::Vec3& goal) const {
    // On false, `goal` is left as it was, so callers must check the result before using it.
    if (!emptyPlace || !GestureIdle(enableTransform)) return false;
    goal = emptyPlace->transform.position();
    return true;
}

void FingersTouchDefault::Update() {
    SlideHome(transform(), initalPos, enableTransform);
}

void RegisterFingersTouchDefault(sp::Registry& r) {
    auto b = r.Add<FingersTouchDefault>("FingersTouchDefault");
    RegisterDropNeeds(b, FingersTouchDefault::kFeedback, 3);
    b.Needs<ManagerDifferentSizes>("the size game's controller ManagerDifferentSizes")
        .Field("BringToFront", &FingersTouchDefault::BringToFront)
        .Field("DragScale", &FingersTouchDefault::DragScale)
        .Field("effects", &FingersTouchDefault::effects);
}

} // namespace game
