// The multi-container item's pointer twin; see sprite_touch_multi.h.
#include "game/sorting/sprite_touch_multi.h"

namespace game {

void RegisterSpriteTouchMulti(sp::Registry& r) {
    RegisterPicture<SpriteTouchMulti>(r, "SpriteTouchMulti",
                                      "the multi-container game's controller ManagerMulti")
        .Field("usingComputer", &SpriteTouchMulti::usingComputer)
        .Field("effects", &SpriteTouchMulti::effects);
}

} // namespace game
