// The size game's drag handler; see fingers_touch_default.h.
#include "game/sorting/fingers_touch_default.h"

#include "game/sorting/manager_different_sizes.h"

namespace game {

DropRule FingersTouchDefault::ReleaseRule() const {
    // The limits are read from the controller at each call, so a change to them applies from the
    // next release.
    const ManagerDifferentSizes* m = ManagerDifferentSizes::MyInstance();
    // With the controller switched off no release is near enough.
    return m ? DropRule::Box(m->DistanceToDropPointX(), m->DistanceToDropPointY()) : DropRule::Box(-1, -1);
}

void FingersTouchDefault::JudgeRelease(DragSource) {
    const DroppedItem item = Dropped();
    // Without a controller the drop is wrong before any rule or step is built.
    if (!ManagerDifferentSizes::MyInstance()) {
        PlayWrongDrop(kFeedback, item);
        return;
    }
    const DropRule rule = ReleaseRule();
    // An item without a container short-circuits to the wrong drop, and the size game's steps are
    // built only once the rule accepts.
    if (emptyPlace && rule.Accepts(transform().position(), item.target))
        PlayCorrectDrop(kFeedback, item, SizeGameSteps(*this, dropNr, parentName, dropPoint, dp));
    else
        PlayWrongDrop(kFeedback, item);
}

void RegisterFingersTouchDefault(sp::Registry& r) {
    auto b = r.Add<FingersTouchDefault>("FingersTouchDefault");
    // The 3 is the container count, the argument RegisterPicture fills from kContainers; keep it
    // equal to the number of containers this class uses.
    RegisterDropNeeds(b, FingersTouchDefault::kFeedback, 3);
    b.Needs<ManagerDifferentSizes>("the size game's controller ManagerDifferentSizes")
        .Field("BringToFront", &FingersTouchDefault::BringToFront)
        .Field("DragScale", &FingersTouchDefault::DragScale)
        .Field("effects", &FingersTouchDefault::effects);
}

} // namespace game
