// The train game's drag handler; see fingers_touch_moving.h.
#include "game/sorting/fingers_touch_moving.h"

namespace game {

void RegisterFingersTouchMoving(sp::Registry& r) {
    RegisterPicture<FingersTouchMoving>(r, "FingersTouchMoving", "the train game's controller ManagerMoving")
        .Field("effects", &FingersTouchMoving::effects);
    RegisterSpriteTouchMoving(r);
}

} // namespace game
