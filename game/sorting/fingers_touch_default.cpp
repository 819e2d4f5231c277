// The size game's drag handler; see fingers_touch_default.h.
#include "game/sorting/fingers_touch_default.h"

namespace game {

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

} // namespace game
