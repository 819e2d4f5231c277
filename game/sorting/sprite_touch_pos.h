// SpriteTouchPos, the slot item's pointer twin: grabbed by a pointer press
// (when `usingComputer`) or by touch 0 coming down on its collider; released
// with a tolerance of 13 world units per axis for the pointer and 2.5 for a
// touch; sounds as the player's clip; no gesture, scale, drawing order or
// hint pointer; `locked` after a correct drop.
#pragma once

#include "game/sorting/pointer_item.h"
#include "game/sorting/slot_rules.h"

namespace game {

class SpriteTouchPos : public PointerItem<3> {
  public:
    sp::Template effects;
    int dropNR = 0;

    static constexpr DropRule kPointerDropRule = DropRule::Box(13.0f);
    static constexpr DropRule kTouchDropRule = DropRule::Box(2.5f);
    static constexpr DropFeedback kFeedback{
        .soundCall = SoundCall::Clip, .hint = false, .lockAfterCorrect = true};

    int DropNR() const { return dropNR; }
    void DropNR(int v) { dropNR = v; }

    /// The slide home, then touch 0.
    void Update() override;
    using PointerItem::SetEmptyPlace;
    void TakeDropNumber(int dropNumber) override { DropNR(dropNumber); }

  protected:
    int OwnContainer() const override { return dropNR; }

  private:
    const DropFeedback& Feedback() const override { return kFeedback; }
    void JudgeRelease(DragSource source) override;
};

void RegisterSpriteTouchPos(sp::Registry& r);

} // namespace game
