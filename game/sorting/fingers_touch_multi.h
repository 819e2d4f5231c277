// FingersTouchMulti, the multi-container game's drag handler: follows a pan
// gesture; on release an item within ManagerMulti.DistanceToDropPoint world
// units per axis of its own container (one of ten) fills it (filled picture
// shown, empty one hidden, slot handed back, a new item dealt, bar step,
// cheer, one-shot sound 0, hint restart at 5.5 s) and is destroyed; any
// other release slides it home at 1 unit per frame with one-shot sound 1, a
// head shake and the hint one second later.
#pragma once

#include "game/shared/singelton.h"
#include "game/sorting/drag_picture.h"
#include "game/sorting/manager_multi.h"
#include "game/sorting/sprite_touch_multi.h" // its pointer twin

namespace game {

class FingersTouchMulti
    : public DragPicture<FingersTouchMulti, Kind::Multi, ManagerMulti, GestureDrag, DragSpace::World, 10, 1>,
      public DropNRNumber {
  public:
    static FingersTouchMulti* MyInstance() { return LookupInstance<FingersTouchMulti>(); }

    static constexpr DropFeedback kFeedback{.soundCall = SoundCall::OneShot, .hint = true};
    /// The box around the container, `DistanceToDropPoint` on each axis.
    static DropRule Rule();

  protected:
    DropRule ReleaseRule(DragSource) const override { return Rule(); }
};

void RegisterFingersTouchMulti(sp::Registry& r);

} // namespace game
