// The canvas slot game's controller; see instantiate_to_pos.h.
#include "game/canvas/instantiate_to_pos.h"

namespace game {

void InstantiateToPos::SlotLeftEmpty(int n) {
    // The slot stays empty with its flag raised again, so the drop that raises
    // the last flag still completes the game.
    dpS[size_t(n - 1)]->containerfull = true;
    ItemInOrder();
}

void InstantiateToPos::ItemInOrder() {
    SlotGameInOrder(dpS);
}

void RegisterInstantiateToPos(sp::Registry& r) {
    auto b = r.Add<InstantiateToPos>("InstantiateToPos");
    RegisterSlotDealer(b, DealtPicture::CanvasImage);
    RegisterContainerPictures(b);
    for (int n = 1; n <= 3; ++n) {
        const std::string field = "dpS" + std::to_string(n);
        b.NeedsSet(field, "container " + std::to_string(n) + "'s DropPoint")
            .Field(field, [n](InstantiateToPos& t) -> sp::Ref<DropPoint>& { return t.dpS[size_t(n - 1)]; });
    }
}

} // namespace game
