// The canvas multi-container game's controller; see instantiate_to_pos_multiple_drop_points.h.
#include "game/canvas/instantiate_to_pos_multiple_drop_points.h"

#include "game/canvas/canvas_drag.h"

namespace game {

float InstantiateToPosMultipleDropPoints::RadiusOf(int n) const {
    return CanvasRadius(distanceToDropPoint, n);
}

bool InstantiateToPosMultipleDropPoints::ContainersFull() const {
    for (const sp::Ref<sp::SceneObject>& picture : randomItem->popUpObjects) {
        const DropToNr* number = picture ? picture->GetComponent<DropToNr>() : nullptr;
        const DropPoint* container =
            number ? Numbered(dpS, number->dropNr, sp::Ref<DropPoint>()).get() : nullptr;
        if (container && !container->IsFull()) return false;
    }
    return true;
}

void InstantiateToPosMultipleDropPoints::ItemInOrder() {
    if (arrayItemNr < PoolSize()) {
        RefillFirstEmptySlot();
        return;
    }
    if (ContainersFull()) Complete();
}

void RegisterInstantiateToPosMultipleDropPoints(sp::Registry& r) {
    using T = InstantiateToPosMultipleDropPoints;
    auto b = r.Add<T>("InstantiateToPosMultipleDropPoints");
    RegisterCanvasSlotDealer(b);
    b.Field("distanceToDropPoint", &T::distanceToDropPoint)
        .Field("completePrefabs", &T::completePrefabs)
        .Field("objectNames", &T::objectNames);
    for (int n = 1; n <= T::kContainers; ++n) {
        const std::string field = "dpS" + std::to_string(n);
        b.NeedsSet(field, "container " + std::to_string(n) + "'s DropPoint")
            .Field(field, [n](T& t) -> sp::Ref<DropPoint>& { return t.dpS[size_t(n - 1)]; });
    }
}

} // namespace game
