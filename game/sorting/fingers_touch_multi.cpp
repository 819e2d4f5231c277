// The multi-container game's drag handler; see fingers_touch_multi.h.
#include "game/sorting/fingers_touch_multi.h"

namespace game {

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

} // namespace game
