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

#include "game/canvas/canvas_drag.h"
#include "game/shared/singelton.h"
#include "game/sorting/size_dealer.h"

#include <vector>

namespace game {

class InstantiateToPosDifferentSizes : public SizeDealer<sp::Vec2> {
  public:
    static InstantiateToPosDifferentSizes* MyInstance() {
        return LookupInstance<InstantiateToPosDifferentSizes>();
    }

    // The board of the size game's rules: container k's marker on.
    void ShowSorted(int k, const std::string&, sp::SceneObject&) override { ShowEntry(prefabObject, k); }

    // Authored. The sizes are UI rectangle sizes of sizes 1, 2 and 3, canvas pixels.
    std::vector<sp::Ref<sp::SceneObject>> prefabObject; ///< entry k-1 comes on when container k takes an item
    std::vector<int> distanceToDropPoint{0, 0, 0};      ///< radius of containers 1 to 3, canvas pixels

    // Properties
    std::vector<sp::Ref<sp::SceneObject>>& PrefabObject() { return prefabObject; }
    std::vector<int>& DistanceToDropPoint() { return distanceToDropPoint; }
    /// The radius of container n (1 to 3); 0 when none is given, so no drop counts.
    float RadiusOf(int n) const { return CanvasRadius(distanceToDropPoint, n); }

    InstantiateToPosDifferentSizes()
        : SizeDealer(DealtPicture::CanvasImage, {100, 100}, {150, 150}, {200, 200}) {}
    sp::Routine GameComplete() override { return EndGame(6.0f); }

  protected:
    /// The size dealt as the rectangle's size.
    void SizeClone(sp::SceneObject& clone, const sp::Vec2& size) override {
        rect = sp::RefTo(clone.GetComponent<sp::UIRect>());
        if (rect) rect->size = size;
    }

  private:
    sp::Ref<sp::UIRect> rect;
};

} // namespace game
