// ManagerPos, the slot game: three slots fed one picture at a time from the
// shuffled pool, three containers matched by the picture's container number.
// Slots fill 0.5 s apart after a 1 s start; a correct drop empties its slot,
// and ItemInOrder deals a new picture there 0.5 s later. When the pool is
// used up, the game completes on the drop that raises the third container
// flag, once and only with no picture left in a slot: confetti, music off,
// the completion sound, scene 0 six seconds later.
#pragma once

#include "game/shared/singelton.h"
#include "game/sorting/slot_dealer.h"

#include <array>

namespace game {

class ManagerPos : public SlotGame {
  public:
    static ManagerPos* MyInstance() { return LookupInstance<ManagerPos>(); }

    /// Containers 1 to 3, by tag on creation (their DropPoints, `dpS`, on start).
    std::array<sp::Ref<sp::SceneObject>, 3> dropPoint;

    void Awake() override;
    sp::Routine GameComplete() override;

  protected:
    DealRules Dealing() const override { return {.dealWaitSeconds = 0.5f, .dealSound = 2}; }
    void TakeContainers() override;
};

} // namespace game
