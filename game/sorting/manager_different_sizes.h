// ManagerDifferentSizes, the size game (SizeDealer): each picture of the
// shuffled pool is dealt three times, into the three slots 0.5 s apart with
// one-shot sound 5, once small, once medium and once large in a random order
// of sizes; the size is the item's container number (1 small, 2 medium, 3
// large). The drag handlers never call this controller: once all three
// containers are full it deals the next picture. When the pool is used up the
// game completes (confetti, the optional finished object, clouds flag, music
// off, completion sound, scene 0 six seconds later), with no panda reaction.
#pragma once

#include "game/shared/singelton.h"
#include "game/sorting/size_dealer.h"

#include <vector>

namespace game {

class ManagerDifferentSizes : public SizeDealer<sp::Vec3> {
  public:
    static ManagerDifferentSizes* MyInstance() { return LookupInstance<ManagerDifferentSizes>(); }

    // The board of the size game's rules: container k's effect on.
    void ShowSorted(int k, const std::string&, sp::SceneObject&) override { ShowEntry(effects, k); }

    std::vector<sp::Ref<sp::SceneObject>> effects; ///< entry k-1 shows when container k takes an item
    sp::Ref<sp::SceneObject> gameFinishedGO;       ///< optional
    float distanceToDropPointX = 0, distanceToDropPointY = 0; ///< world units

    // Properties
    std::vector<sp::Ref<sp::SceneObject>>& Effects() { return effects; }
    float DistanceToDropPointX() const { return distanceToDropPointX; }
    void DistanceToDropPointX(float v) { distanceToDropPointX = v; }
    float DistanceToDropPointY() const { return distanceToDropPointY; }
    void DistanceToDropPointY(float v) { distanceToDropPointY = v; }

    ManagerDifferentSizes()
        : SizeDealer(DealtPicture::Sprite, {0.6f, 0.6f, 0}, {0.8f, 0.8f, 0}, {0.95f, 0.95f, 0}) {}
    sp::Routine GameComplete() override;

  protected:
    /// The scale of the size dealt; the grab area keeps its world size.
    void SizeClone(sp::SceneObject& clone, const sp::Vec3& size) override;

  private:
    sp::Ref<sp::SceneObject> sizeTransform;
};

} // namespace game
