// InstantiateToPosDifferentSizes, the canvas size game: each picture of the
// shuffled pool is dealt into the three slots 0.5 s apart, once 100, once 150
// and once 200 pixels square in a shuffled order of sizes; the size is the
// item's container number (1 small, 2 medium, 3 large). The first set shows
// 0.6, 1.1 and 1.6 s after start. The items never call this controller: it
// looks at the three containers every frame and, once all three are full,
// clears their flags and deals the next picture (0.5, 1.0 and 1.5 s later).
// When the pool is used up the completion window shows and scene 0 loads six
// seconds later, with no completion sound and no clouds.
#pragma once

#include "game/canvas/canvas_dealer.h"
#include "game/shared/drop_point.h"
#include "game/shared/singelton.h"
#include "game/sorting/board.h"

#include <array>
#include <vector>

namespace game {

class InstantiateToPosDifferentSizes : public CanvasSlotDealer, public Board {
  public:
    static InstantiateToPosDifferentSizes* MyInstance() {
        return LookupInstance<InstantiateToPosDifferentSizes>();
    }

    // The board of the size game's rules: container k's marker on.
    void ShowSorted(int k, const std::string&, sp::SceneObject&) override { ShowEntry(prefabObject, k); }

    // Authored.
    std::vector<sp::Ref<sp::SceneObject>> prefabObject; ///< entry k-1 comes on when container k takes an item
    std::vector<int> distanceToDropPoint{0, 0, 0};      ///< radius of containers 1 to 3, canvas pixels
    sp::Ref<DropPoint> dpS1, dpS2, dpS3;
    // UI rectangle sizes of sizes 1, 2 and 3, canvas pixels.
    sp::Vec2 smallSize{100, 100}, mediumSize{150, 150}, largeSize{200, 200};

    // Properties
    std::vector<sp::Ref<sp::SceneObject>>& PrefabObject() { return prefabObject; }
    std::vector<int>& DistanceToDropPoint() { return distanceToDropPoint; }
    /// The radius of container n (1 to 3); 0 when none is given, so no drop counts.
    float RadiusOf(int n) const;
    int IndexNr() const { return indexNr; }
    const std::array<int, 3>& SizeArrayOrder() const { return sizeArrayOrder; }

    void Start() override;
    void Update() override;
    void ItemInOrder() override;
    /// Waits `time` seconds, then ItemInOrder (an empty pool completes at once).
    sp::Routine ExecuteAfterTime(float time);

  protected:
    DealRules Dealing() const override {
        DealRules rules = CanvasSlotDealer::Dealing();
        rules.eachPictureInEverySlot = true;
        return rules;
    }
    /// The pool picture, the size dealt as the rectangle's size and that size as the container number.
    void DressClone(sp::SceneObject& clone, sp::SceneObject& picture) override;

  private:
    void ShuffleSizeArray();
    sp::Vec2 SizeOfBox();
    void ResetArrayPos();

    sp::Vec2 boxSize{};
    sp::Ref<sp::UIRect> rect;
    std::array<int, 3> sizeArrayOrder{1, 2, 3};
    int tempSizeValue = 0;
};

void RegisterInstantiateToPosDifferentSizes(sp::Registry& r);

} // namespace game
