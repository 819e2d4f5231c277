// The train game's rules; see moving_rules.h.
#include "game/sorting/moving_rules.h"

#include <algorithm>

namespace game {

int CompletionDropsFor(size_t poolSize, size_t positions, int rolledOut, int completeDrops) {
    // With 8 pictures for 12 positions, all 8 rolled out, the result is min(8, 12) = 8. Before the
    // roll-out rolledOut is 0, and the full count is returned instead of a target of zero.
    return poolSize < positions && rolledOut > 0 ? std::min(rolledOut, completeDrops) : completeDrops;
}

} // namespace game
