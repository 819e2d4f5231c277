// The size item's pointer twin; see sprite_touch_default.h.
#include "game/sorting/sprite_touch_default.h"

namespace game {

void RegisterSpriteTouchDefault(sp::Registry& r) {
    RegisterPicture<SpriteTouchDefault>(r, "SpriteTouchDefault",
                                        "the size game's controller ManagerDifferentSizes")
        .Field("usingComputer", &SpriteTouchDefault::usingComputer)
        .Field("effects", &SpriteTouchDefault::effects)
        .Field("dropNr", &SpriteTouchDefault::dropNr);
}

} // namespace game
