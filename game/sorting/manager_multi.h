// ManagerMulti, the multi-container game: ten containers fed through three
// slots. Slots fill 0.6 s apart after a 1.1 s start, each deal with sound 8
// and "PosMove"; a correct drop refills the first empty slot
// (RefillFirstEmptySlot). After the tenth deal nothing more is dealt, and the
// drop that fills the last container completes the game: confetti at once,
// the panda's completion jump, music off, the completion sound, scene 0 five
// seconds later.
//
// A pool shorter than ten is dealt to its end and the game completes once
// the containers its pictures name are full. Two pictures of one container
// would leave another container empty for good: such a scene is refused when
// it loads.
#pragma once

#include "game/shared/drop_point.h"
#include "game/shared/singelton.h"
#include "game/sorting/slot_dealer.h"

#include <array>
#include <vector>

namespace game {

class ManagerMulti : public SlotDealer {
  public:
    static constexpr int kContainers = 10;
    static constexpr int kDealsPerGame = 10;

    static ManagerMulti* MyInstance() { return LookupInstance<ManagerMulti>(); }

    // The board of the multi-container game's rules: the filled picture on, the empty one off.
    void ShowSorted(int k, const std::string&, sp::SceneObject& container) override;

    std::array<sp::Ref<sp::SceneObject>, kContainers> dropPoint; ///< containers 1 to 10, by tag
    std::array<sp::Ref<DropPoint>, kContainers> dpS;
    std::vector<sp::Ref<sp::SceneObject>> completePrefabs; ///< entry k-1: container k when filled
    float distanceToDropPoint = 0;                         ///< drop tolerance per axis, world units

    // Properties
    const std::vector<sp::Ref<sp::SceneObject>>& CompletePrefabs() const { return completePrefabs; }
    float DistanceToDropPoint() const { return distanceToDropPoint; }
    void DistanceToDropPoint(float v) { distanceToDropPoint = v; }

    void Awake() override;
    void ItemInOrder() override;
    sp::Routine GameComplete() override;

  protected:
    DealRules Dealing() const override { return {.dealWaitSeconds = 0.6f, .dealSound = 8}; }
    void TakeContainers() override { DropPointsOf(dropPoint, dpS); }
    void SlotLeftEmpty(int n) override;
};

} // namespace game
