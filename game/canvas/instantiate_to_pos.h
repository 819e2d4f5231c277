// InstantiateToPos, the canvas slot game: the slot game played with UI
// elements on the screen-space canvas. Three slots fed from the shuffled pool
// (0.6, 1.1 and 1.6 s after start, then 0.5 s after each correct drop into
// the slot it emptied), three containers matched by the picture's container
// number, radii in canvas pixels. When the pool is used up the drop that
// raises the third container flag shows the completion window; scene 0
// loads six seconds later. No deal sound, no completion sound, no clouds.
#pragma once

#include "game/canvas/canvas_drag.h"
#include "game/shared/drop_point.h"
#include "game/shared/singelton.h"
#include "game/sorting/kind_rules.h"
#include "game/sorting/slot_dealer.h"

#include <array>
#include <string>
#include <vector>

namespace game {

class InstantiateToPos : public SlotDealer, public ContainerPictures {
  public:
    static InstantiateToPos* MyInstance() { return LookupInstance<InstantiateToPos>(); }

    // The board of the slot game's rules.
    void ShowSorted(int k, const std::string& picture, sp::SceneObject&) override {
        ShowContainerPicture(objectNames, completePrefabs, k, picture);
    }

    // Authored.
    std::array<sp::Ref<DropPoint>, 3> dpS; ///< "dpS1".."dpS3": flag N stands for slot N

    // Properties
    std::vector<int>& DropNrArray() { return dropNrArray; }
    /// The radius of container n (1 to 3); 0 when none is given, so no drop counts.
    float RadiusOf(int n) const { return CanvasRadius(distanceToDropPoint, n); }

    InstantiateToPos() : SlotDealer(DealtPicture::CanvasImage) {}
    void ItemInOrder() override;
    sp::Routine GameComplete() override { return EndGame(6.0f); }

  protected:
    DealRules Dealing() const override { return CanvasDealing(); }
    void SlotLeftEmpty(int n) override;
    void SlotClaimed(int n) override { dpS[size_t(n - 1)]->containerfull = false; }

  private:
    std::vector<int> dropNrArray;
};

} // namespace game
