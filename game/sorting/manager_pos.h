// ManagerPos, the slot game: three slots fed one picture at a time from the
// shuffled pool, three containers matched by the picture's container number.
// Slots fill 0.5 s apart after a 1 s start; a correct drop empties its slot,
// and ItemInOrder deals a new picture there 0.5 s later. When the pool is
// used up, the game completes on the drop that raises the third container
// flag, once and only with no picture left in a slot: confetti, music off,
// the completion sound, scene 0 six seconds later.
#pragma once

#include "game/shared/drop_point.h"
#include "game/shared/singelton.h"
#include "game/sorting/kind_rules.h"
#include "game/sorting/slot_dealer.h"

#include <string>
#include <vector>

namespace game {

class ManagerPos : public SlotDealer, public ContainerPictures {
  public:
    static ManagerPos* MyInstance() { return LookupInstance<ManagerPos>(); }

    // The board of the slot game's rules.
    void ShowSorted(int k, const std::string& picture, sp::SceneObject&) override {
        ShowContainerPicture(objectNames, completePrefabs, k, picture);
    }

    std::array<sp::Ref<sp::SceneObject>, 3> dropPoint; ///< containers 1 to 3, by tag on creation
    std::array<sp::Ref<DropPoint>, 3> dpS;             ///< their DropPoints; flag N stands for slot N

    // Properties
    std::vector<int>& DropNrArray() { return dropNrArray; }

    void Awake() override;
    void ItemInOrder() override;
    sp::Routine GameComplete() override;

  protected:
    DealRules Dealing() const override { return {.dealWaitSeconds = 0.5f, .dealSound = 2}; }
    void TakeContainers() override;
    void SlotLeftEmpty(int n) override;
    void SlotClaimed(int n) override { Container(n)->containerfull = false; }

  private:
    DropPoint* Container(int n) const { return dpS[size_t(n - 1)].get(); }

    std::vector<int> dropNrArray;
};

} // namespace game
