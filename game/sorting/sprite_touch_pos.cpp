// The slot item's pointer twin; see sprite_touch_pos.h.
#include "game/sorting/sprite_touch_pos.h"

namespace game {

void RegisterSpriteTouchPos(sp::Registry& r) {
    RegisterPicture<SpriteTouchPos>(r, "SpriteTouchPos", "the slot game's controller ManagerPos")
        .Field("usingComputer", &SpriteTouchPos::usingComputer)
        .Field("effects", &SpriteTouchPos::effects)
        .Field("dropNR", &SpriteTouchPos::dropNR);
}

} // namespace game
