// SpriteTouchPos, the slot item's pointer twin: grabbed by a pointer press
// (when `usingComputer`) or by touch 0 coming down on its collider; released
// with a tolerance of 13 world units per axis for the pointer (and a tap or a
// key) and 2.5 for a touch; sounds as the player's clip; no gesture, scale,
// drawing order or hint pointer; `locked` after a correct drop.
#pragma once

#include "game/sorting/drag_picture.h"
#include "game/sorting/manager_pos.h"

namespace game {

class SpriteTouchPos
    : public DragPicture<SpriteTouchPos, Kind::Slot, ManagerPos, PointerDrag, DragSpace::World, 3, 2>,
      public DropNRNumber {
  public:
    static constexpr DropRule kPointerDropRule = DropRule::Box(13.0f);
    static constexpr DropRule kTouchDropRule = DropRule::Box(2.5f);
    static constexpr DropFeedback kFeedback{
        .soundCall = SoundCall::Clip, .hint = false, .lockAfterCorrect = true};

    /// The slide home, then touch 0.
    void Update() override {
        DragPicture::Update();
        ReadTouch(*this);
    }

  protected:
    DropRule ReleaseRule(DragSource source) const override {
        return source == DragSource::Touch ? kTouchDropRule : kPointerDropRule;
    }
};

void RegisterSpriteTouchPos(sp::Registry& r);

} // namespace game
