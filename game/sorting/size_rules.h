// The size game's rules, shared by its gesture handler FingersTouchDefault and
// its pointer twin SpriteTouchDefault: an item belongs to the container of its
// size (1 small, 2 medium, 3 large); a correct drop marks that container full,
// shows every direct child of it named like the item's sprite, and switches on
// the container's entry of the controller's `effects`. The controller is not
// told: it sees the full containers itself.
#pragma once

#include "game/sorting/slot_rules.h"

#include <string>

namespace game {

/// Container `dropNr` takes the item: full flag, its pictures, its effect.
void ChangePOScontainer(sp::Component& item, int dropNr, std::string& parentName,
                        const SlotContainers& containers, const SlotDropPoints& dps);

/// The size game's correct-drop steps for an item of size `dropNr`.
CorrectDropSteps SizeGameSteps(sp::Component& item, int dropNr, std::string& parentName,
                               const SlotContainers& containers, const SlotDropPoints& dps);

} // namespace game
