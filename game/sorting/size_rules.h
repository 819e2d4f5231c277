// The size game's rules, shared by its gesture handler FingersTouchDefault and
// its pointer twin SpriteTouchDefault: an item belongs to the container of its
// size (1 small, 2 medium, 3 large); a correct drop marks that container full,
// shows every direct child of it named like the item's sprite, and switches on
// the container's entry of the controller's `effects`. The controller is not
// told: it sees the full containers itself.
#pragma once

#include "game/sorting/slot_rules.h"

#include <array>
#include <string>

namespace game {

/// The size numbers of a set (1 small, 2 medium, 3 large), for slots 1, 2 and 3.
using SizeOrder = std::array<int, 3>;

/// A forward Fisher-Yates shuffle: entry i swaps with a random r, i <= r < 3.
void ShuffleSizeOrder(SizeOrder& order);
/// Back to 1, 2, 3.
void ResetSizeOrder(SizeOrder& order);
/// The size of the deal `index` of the set: its number (1, 2, or 3 for any
/// other value) and the matching one of `small`, `medium`, `large`.
template <class Size>
Size SizeOfDeal(const SizeOrder& order, int index, const Size& small, const Size& medium, const Size& large,
                int& sizeNumber) {
    switch (order[size_t(index)]) {
    case 1:
        sizeNumber = 1;
        return small;
    case 2:
        sizeNumber = 2;
        return medium;
    default:
        sizeNumber = 3;
        return large;
    }
}

/// Container `dropNr` takes the item: full flag, its pictures, its effect.
void ChangePOScontainer(sp::Component& item, int dropNr, std::string& parentName,
                        const SlotContainers& containers, const SlotDropPoints& dps);

/// The size game's correct-drop steps for an item of size `dropNr`.
CorrectDropSteps SizeGameSteps(sp::Component& item, int dropNr, std::string& parentName,
                               const SlotContainers& containers, const SlotDropPoints& dps);

} // namespace game
