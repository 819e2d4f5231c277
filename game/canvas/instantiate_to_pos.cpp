// The canvas slot game's controller; see instantiate_to_pos.h.
#include "game/canvas/instantiate_to_pos.h"

#include "game/canvas/canvas_drag.h"

namespace game {

float InstantiateToPos::RadiusOf(int n) const {
    return CanvasRadius(distanceToDropPoint, n);
}

void InstantiateToPos::SlotLeftEmpty(int n) {
    // The slot stays empty with its flag raised again, so the drop that raises
    // the last flag still completes the game.
    dpS[size_t(n - 1)]->containerfull = true;
    ItemInOrder();
}

void InstantiateToPos::ItemInOrder() {
    if (arrayItemNr < PoolSize()) {
        // The first emptied slot is dealt; a deal already waiting for it
        // fills it, and the second is dropped by the dealer.
        for (int n = 1; n <= kSlots; ++n) {
            DropPoint* container = dpS[size_t(n - 1)].get();
            if (PosFull(n) || !container->IsFull()) continue;
            container->containerfull = false;
            StartDeal(n);
            return;
        }
        return;
    }
    for (const sp::Ref<DropPoint>& dp : dpS)
        if (!dp->IsFull()) return;
    Complete();
}

void RegisterInstantiateToPos(sp::Registry& r) {
    auto b = r.Add<InstantiateToPos>("InstantiateToPos");
    RegisterCanvasSlotDealer(b);
    b.Field("objectNames", &InstantiateToPos::objectNames)
        .Field("completePrefabs", &InstantiateToPos::completePrefabs)
        .Field("distanceToDropPoint", &InstantiateToPos::distanceToDropPoint);
    for (int n = 1; n <= 3; ++n) {
        const std::string field = "dpS" + std::to_string(n);
        b.NeedsSet(field, "container " + std::to_string(n) + "'s DropPoint")
            .Field(field, [n](InstantiateToPos& t) -> sp::Ref<DropPoint>& { return t.dpS[size_t(n - 1)]; });
    }
}

} // namespace game
