// The canvas multi-container game's controller; see instantiate_to_pos_multiple_drop_points.h.
#include "game/canvas/instantiate_to_pos_multiple_drop_points.h"

namespace game {

void InstantiateToPosMultipleDropPoints::ItemInOrder() {
    // The whole pool is dealt.
    MultiGameInOrder(dpS, PoolSize());
}

void RegisterInstantiateToPosMultipleDropPoints(sp::Registry& r) {
    using T = InstantiateToPosMultipleDropPoints;
    auto b = r.Add<T>("InstantiateToPosMultipleDropPoints");
    RegisterSlotDealer(b, DealtPicture::CanvasImage);
    RegisterContainerPictures(b);
    for (int n = 1; n <= T::kContainers; ++n) {
        // Field names count from 1 and the array from 0, so "dpS1" binds dpS[0] and "dpS10" binds
        // dpS[9]. The accessor captures n by value because it can be called after the loop
        // variable is gone.
        const std::string field = "dpS" + std::to_string(n);
        b.NeedsSet(field, "container " + std::to_string(n) + "'s DropPoint")
            .Field(field, [n](T& t) -> sp::Ref<DropPoint>& { return t.dpS[size_t(n - 1)]; });
    }
}

} // namespace game
