// The train item's pointer twin; see sprite_touch_moving.h.
#include "game/sorting/sprite_touch_moving.h"

namespace game {

void RegisterSpriteTouchMoving(sp::Registry& r) {
    RegisterPicture<SpriteTouchMoving>(r, "SpriteTouchMoving", "the train game's controller ManagerMoving");
}

} // namespace game
