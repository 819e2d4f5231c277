// FingersTouchDefault, the size game's drag handler: follows a pan gesture; on
// release an item within DistanceToDropPointX of its own container along x
// and DistanceToDropPointY along y (each axis on its own, bounds included) is
// sorted (container full, its pictures and effect shown, bar step, cheer,
// one-shot sounds 0 and 2 layered, hint restart at 5.5 s) and destroyed; any
// other release slides it home at 2 units per frame with one-shot sound 1, a
// head shake and the hint one second later. The controller is not called.
#pragma once

#include "game/sorting/drag_picture.h"
#include "game/sorting/manager_different_sizes.h"
#include "game/sorting/sprite_touch_default.h" // its pointer twin

namespace game {

class FingersTouchDefault : public DragPicture<FingersTouchDefault, Kind::Size, ManagerDifferentSizes,
                                               GestureDrag, DragSpace::World, 3, 2>,
                            public DropNrNumber {
  public:
    static constexpr DropFeedback kFeedback{
        .soundCall = SoundCall::OneShot, .correctSounds = {0, 2}, .hint = true};

  protected:
    /// The box round the container, ManagerDifferentSizes' `distanceToDropPointX` by `...Y`.
    DropRule ReleaseRule(DragSource) const override;
};

void RegisterFingersTouchDefault(sp::Registry& r);

} // namespace game
