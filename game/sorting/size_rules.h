// The size game's deal order: the sizes of a set (1 small, 2 medium, 3
// large) shuffled for slots 1 to 3, shared by ManagerDifferentSizes and
// InstantiateToPosDifferentSizes. Its drop rules are the size kind's (kind_rules.h).
#pragma once

#include "platform/core/engine.h"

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

} // namespace game
