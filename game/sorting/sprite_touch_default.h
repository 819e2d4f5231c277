// SpriteTouchDefault, the size item's pointer twin: pointer press, drag and
// release on its collider (`usingComputer` is set on start; no raw touches);
// released with a fixed 5.5 world units per axis; sounds 0 then 2 as the
// player's clip, so 2 cuts 0 off; no gesture, scale, drawing order or hint
// pointer; `locked` after a correct drop. Its container number is handed over
// by the controller's deal like the gesture handler's; an item placed in the
// scene by hand takes it from scene data (`dropNr`).
#pragma once

#include "game/sorting/pointer_item.h"
#include "game/sorting/size_rules.h"

namespace game {

class SpriteTouchDefault : public PointerItem<3> {
  public:
    sp::Template effects;
    int dropNr = 0;

    static constexpr DropRule kDropRule = DropRule::Box(5.5f);
    static constexpr DropFeedback kFeedback{
        .soundCall = SoundCall::Clip, .correctSounds = {0, 2}, .hint = false, .lockAfterCorrect = true};

    int DropNr() const { return dropNr; }
    void DropNr(int v) { dropNr = v; }

    void Start() override;
    void TakeDropNumber(int dropNumber) override { DropNr(dropNumber); }

  protected:
    int OwnContainer() const override { return dropNr; }

  private:
    const DropFeedback& Feedback() const override { return kFeedback; }
    void JudgeRelease(DragSource source) override;
};

void RegisterSpriteTouchDefault(sp::Registry& r);

} // namespace game
