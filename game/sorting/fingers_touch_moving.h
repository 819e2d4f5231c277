// FingersTouchMoving, the train game's drag handler: follows a pan gesture; a
// release within 6 world units per axis of its container (where the wagon is
// now) marks its position empty, shows the matching picture on the container,
// clones `effects`, counts the drop in ManagerMoving, fills the bar, plays
// one-shot sound 0 and removes the item; any other release plays one-shot
// sound 1, shakes the panda's head and slides the item home at 2 units per
// frame. No cheer, no snap, no hint pointer.
#pragma once

#include "game/sorting/drag_picture.h"
#include "game/sorting/manager_moving.h"
#include "game/sorting/sprite_touch_moving.h" // its pointer twin

namespace game {

class FingersTouchMoving : public DragPicture<FingersTouchMoving, Kind::Moving, ManagerMoving, GestureDrag,
                                              DragSpace::World, 3, 2>,
                           public DropNRNumber {
  public:
    float deltaX = 0, deltaY = 0;
    sp::Vec2 mousePos{};

    static constexpr DropRule kDropRule = DropRule::Box(6.0f);
    static constexpr MovingMarks kMarks{.lastMarkedPosition = 13, .showPicture = true};
    static constexpr DropFeedback kFeedback{.soundCall = SoundCall::OneShot,
                                            .cloneEffects = true,
                                            .cheer = false,
                                            .headShake = true,
                                            .snap = false,
                                            .hint = false};
};

void RegisterFingersTouchMoving(sp::Registry& r);

} // namespace game
