// The size game's rules; see size_rules.h.
#include "game/sorting/size_rules.h"

#include "game/sorting/manager_different_sizes.h"

#include <utility>

namespace game {

// Entries before i are final, so each pass draws only from the rest. From 1, 2, 3, drawing r = 2
// at i = 0 gives 3, 2, 1, and the last pass can only swap entry 2 with itself.
void ShuffleSizeOrder(SizeOrder& order) {
    const int n = int(order.size());
    for (int i = 0; i < n; ++i) {
        const int r = sp::engine().random().Range(i, n); // i <= r <= n - 1
        std::swap(order[size_t(i)], order[size_t(r)]);
    }
}

void ResetSizeOrder(SizeOrder& order) {
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i) + 1;
}

} // namespace game
