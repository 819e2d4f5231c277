// FingersTouchPos, the slot game's drag handler: follows a pan gesture; on
// release an item within 13 world units per axis of its own container is
// sorted (container picture shown, slot handed back, a new item dealt, bar
// step, cheer, one-shot sound 0, hint restart at 5.5 s) and destroyed; any
// other release slides it home at 2 units per frame with one-shot sound 1,
// a head shake and the hint one second later. With `isScene5` a correct drop
// also fires "Activate" on the container.
#pragma once

#include "game/sorting/drag_picture.h"
#include "game/sorting/manager_pos.h"
#include "game/sorting/sprite_touch_pos.h" // its pointer twin

namespace game {

class FingersTouchPos
    : public DragPicture<FingersTouchPos, Kind::Slot, ManagerPos, GestureDrag, DragSpace::World, 3, 2>,
      public DropNRNumber {
  public:
    bool isScene5 = false;

    static constexpr DropRule kDropRule = DropRule::Box(13.0f);
    static constexpr DropFeedback kFeedback{.soundCall = SoundCall::OneShot, .hint = true};

  protected:
    void ExtraSteps(CorrectDropSteps& steps) override;
};

void RegisterFingersTouchPos(sp::Registry& r);

} // namespace game
