// SpriteTouchMoving, the train item's pointer twin: pointer press, drag and
// release over the item's collider (when `usingComputer`, set at start-up, and
// not `locked`); the item's depth is 0 while dragged; a release within 2.5
// world units per axis of its container marks "POS1" .. "POS18" empty, counts
// the drop, fills the bar and plays sound 0 as the player's clip; any other
// release plays sound 1 the same way and slides the item home. No gesture,
// scale, drawing order, effect, container picture or head shake. Its number
// comes from the controller like the gesture handler's; without one it has no
// target and every release slides it home.
#pragma once

#include "game/sorting/drag_picture.h"
#include "game/sorting/manager_moving.h"

namespace game {

class SpriteTouchMoving
    : public DragPicture<SpriteTouchMoving, Kind::Moving, ManagerMoving, PointerDrag, DragSpace::World, 3, 2>,
      public DropNRNumber {
  public:
    static constexpr DropRule kDropRule = DropRule::Box(2.5f);
    static constexpr MovingMarks kMarks{.lastMarkedPosition = 18, .showPicture = false};
    static constexpr bool kAlwaysPointer = true; ///< `usingComputer` set on start
    static constexpr DropFeedback kFeedback{.soundCall = SoundCall::Clip,
                                            .cloneEffects = false,
                                            .cheer = false,
                                            .headShake = false,
                                            .snap = false,
                                            .hint = false};
};

void RegisterSpriteTouchMoving(sp::Registry& r);

} // namespace game
