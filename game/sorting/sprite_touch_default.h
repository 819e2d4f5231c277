// SpriteTouchDefault, the size item's pointer twin: pointer press, drag and
// release on its collider (`usingComputer` is set on start; no raw touches);
// released with a fixed 5.5 world units per axis; sounds 0 then 2 as the
// player's clip, so 2 cuts 0 off; no gesture, scale, drawing order or hint
// pointer; `locked` after a correct drop. Its container number is handed over
// by the controller's deal like the gesture handler's; an item placed in the
// scene by hand takes it from scene data (`dropNr`).
#pragma once

#include "game/sorting/drag_picture.h"
#include "game/sorting/manager_different_sizes.h"

namespace game {

class SpriteTouchDefault : public DragPicture<SpriteTouchDefault, Kind::Size, ManagerDifferentSizes,
                                              PointerDrag, DragSpace::World, 3, 2>,
                           public DropNrNumber {
  public:
    static constexpr DropRule kDropRule = DropRule::Box(5.5f);
    static constexpr bool kAlwaysPointer = true; ///< `usingComputer` set on start
    static constexpr DropFeedback kFeedback{
        .soundCall = SoundCall::Clip, .correctSounds = {0, 2}, .hint = false, .lockAfterCorrect = true};
};

void RegisterSpriteTouchDefault(sp::Registry& r);

} // namespace game
