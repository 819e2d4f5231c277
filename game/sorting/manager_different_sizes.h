// ManagerDifferentSizes, the size game: each picture of the shuffled pool is
// dealt three times, into the three slots 0.5 s apart with one-shot sound 5,
// once small, once medium and once large in a random order of sizes; the size
// is the item's container number (1 small, 2 medium, 3 large). The drag
// handlers never call this controller: it looks at the three containers every
// frame, and once all three are full it clears their flags in that same frame
// and deals the next picture, so each picture deals exactly once. When the
// pool is used up the game completes (confetti, the optional finished object,
// clouds flag, music off, completion sound, scene 0 six seconds later), with
// no panda reaction.
#pragma once

#include "game/shared/drop_point.h"
#include "game/shared/singelton.h"
#include "game/sorting/board.h"
#include "game/sorting/slot_dealer.h"

#include <array>
#include <vector>

namespace game {

class ManagerDifferentSizes : public SlotDealer, public Board {
  public:
    static ManagerDifferentSizes* MyInstance() { return LookupInstance<ManagerDifferentSizes>(); }

    // The board of the size game's rules: container k's effect on.
    void ShowSorted(int k, const std::string&, sp::SceneObject&) override { ShowEntry(effects, k); }

    sp::Ref<sp::SceneObject> sceneStartCloud;
    sp::Ref<sp::SceneObject> cameraSceneTarget; // transform
    sp::Ref<sp::SceneObject> confettiWindow;
    std::vector<sp::Ref<sp::SceneObject>> effects; ///< entry k-1 shows when container k takes an item
    int completeSound = 0;
    sp::Ref<sp::SceneObject> gameAudioTrack;
    sp::Ref<sp::SceneObject> gameFinishedGO;                  ///< optional
    float distanceToDropPointX = 0, distanceToDropPointY = 0; ///< world units
    sp::Vec3 smallSize{0.6f, 0.6f, 0};
    sp::Vec3 mediumSize{0.8f, 0.8f, 0};
    sp::Vec3 largeSize{0.95f, 0.95f, 0};
    sp::Ref<DropPoint> dpS1, dpS2, dpS3;

    // Properties
    std::vector<sp::Ref<sp::SceneObject>>& Effects() { return effects; }
    float DistanceToDropPointX() const { return distanceToDropPointX; }
    void DistanceToDropPointX(float v) { distanceToDropPointX = v; }
    float DistanceToDropPointY() const { return distanceToDropPointY; }
    void DistanceToDropPointY(float v) { distanceToDropPointY = v; }

    void Start() override;
    void Update() override;
    void ItemInOrder() override;
    void ReturnToMain();

    /// Waits `time` seconds, then ItemInOrder (so an empty pool completes at once).
    sp::Routine StartGameAfterTime(float time);
    sp::Routine GameComplete();

    int IndexNr() const { return indexNr; }
    const std::array<int, 3>& SizeArrayOrder() const { return sizeArrayOrder; }

  protected:
    DealRules Dealing() const override {
        return {.dealWaitSeconds = 0.5f, .dealSound = 5, .eachPictureInEverySlot = true};
    }
    /// The pool picture's sprite, the scale of the size dealt and that size as the container number.
    void DressClone(sp::SceneObject& clone, sp::SceneObject& picture) override;

  private:
    void ShuffleSizeArray();
    sp::Vec3 SizeOfBox();
    void ResetArrayPos();

    sp::Vec3 boxSize{};
    sp::Ref<sp::SceneObject> sizeTransform;
    std::array<int, 3> sizeArrayOrder{1, 2, 3};
    int tempSizeValue = 0;
};

void RegisterManagerDifferentSizes(sp::Registry& r);

} // namespace game
