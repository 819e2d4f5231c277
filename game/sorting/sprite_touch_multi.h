// SpriteTouchMulti, the multi-container item's pointer twin: pointer press,
// drag and release on its collider (when `usingComputer`, which its start
// step sets); a fixed 2.5 world units per axis; sounds as the player's clip;
// effects cloned on every correct drop; no gesture, scale, drawing order or
// hint pointer; `locked` after a correct drop; slides home at 2 units per
// frame. ManagerMulti hands it its container number as it does its gesture
// twin, so a template may carry either or both.
#pragma once

#include "game/sorting/drag_picture.h"
#include "game/sorting/manager_multi.h"

namespace game {

class SpriteTouchMulti
    : public DragPicture<SpriteTouchMulti, Kind::Multi, ManagerMulti, PointerDrag, DragSpace::World, 10, 2>,
      public DropNRNumber {
  public:
    static constexpr DropRule kDropRule = DropRule::Box(2.5f);
    static constexpr bool kAlwaysPointer = true; ///< `usingComputer` set on start
    static constexpr DropFeedback kFeedback{
        .soundCall = SoundCall::Clip, .hint = false, .lockAfterCorrect = true};
};

void RegisterSpriteTouchMulti(sp::Registry& r);

} // namespace game
