// The multi-container game's drag handler; see fingers_touch_multi.h.
#include "game/sorting/fingers_touch_multi.h"

#include "game/sorting/manager_multi.h"

namespace game {

DropRule FingersTouchMulti::Rule() {
    // Without its controller nothing is near enough to drop on.
    const ManagerMulti* manager = ManagerMulti::MyInstance();
    // The operand of `decltype` is not evaluated, so a null `manager` is not dereferenced here;
    // the branch only yields a zero of the getter's type. The distance is read anew on each call,
    // so a changed controller value applies from the next release.
    return DropRule::Box(manager ? manager->DistanceToDropPoint()
                                 : decltype(manager->DistanceToDropPoint()){});
}

void FingersTouchMulti::JudgeRelease(DragSource) {
    const DroppedItem item = Dropped();
    // An item without a container goes to the wrong-drop branch wherever it is released, and the
    // steps are built for an accepted drop alone.
    if (emptyPlace && ReleaseRule().Accepts(transform().position(), item.target))
        PlayCorrectDrop(kFeedback, item, MultiGameSteps(*this, dropNR, parentName, dropPoint, dp));
    else
        PlayWrongDrop(kFeedback, item);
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
