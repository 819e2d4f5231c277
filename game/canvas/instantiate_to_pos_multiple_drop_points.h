// InstantiateToPosMultipleDropPoints, the canvas multi-container game: ten
// containers on the screen-space canvas fed through three slots (0.6, 1.1
// and 1.6 s after start, then a deal into the first free slot 0.5 s after
// each correct drop). A correct drop puts the item's picture into its
// container. Once everything is dealt, the drop that fills the last
// container a pool picture names shows the completion window; scene 0 loads
// six seconds later. The refill and the completion test are the
// multi-container games' (RefillFirstEmptySlot, MultiGameInOrder): a pool
// shorter than ten completes once the containers its pictures name are full.
#pragma once

#include "game/canvas/canvas_drag.h"
#include "game/shared/drop_point.h"
#include "game/shared/singelton.h"
#include "game/sorting/slot_dealer.h"

#include <array>
#include <string>
#include <vector>

namespace game {

class InstantiateToPosMultipleDropPoints : public SlotDealer, public ContainerPictures {
  public:
    static constexpr int kContainers = 10;

    static InstantiateToPosMultipleDropPoints* MyInstance() {
        return LookupInstance<InstantiateToPosMultipleDropPoints>();
    }

    // The board of the multi-container game's rules: the container shows the picture.
    void ShowSorted(int, const std::string& picture, sp::SceneObject& container) override {
        if (auto* shown = container.GetComponent<sp::UIImage>()) shown->SetSprite(picture);
    }

    // Authored.
    std::array<sp::Ref<DropPoint>, kContainers> dpS; ///< "dpS1".."dpS10"

    // Properties
    /// The radius of container n (1 to 10); 0 when none is given, so no drop counts.
    float RadiusOf(int n) const { return CanvasRadius(distanceToDropPoint, n); }

    InstantiateToPosMultipleDropPoints() : SlotDealer(DealtPicture::CanvasImage) {}
    /// The whole pool is dealt.
    void ItemInOrder() override { MultiGameInOrder(dpS, PoolSize()); }
    sp::Routine GameComplete() override { return EndGame(6.0f); }

  protected:
    DealRules Dealing() const override { return CanvasDealing(); }
    void SlotLeftEmpty(int) override { ItemInOrder(); }
};

} // namespace game
