// The moving-train game: every position "POS1", "POS2", ... is filled at once
// 0.3 s after the start, each with the next picture of the shuffled pool and
// its container number; nothing is refilled (RollOutDealer). Correct drops
// are counted by the drag handlers: the 4th and the 8th move the train on
// ("Trigger1", "Trigger2"), the 12th plays "Final", switches the music off,
// plays the completion sound and loads scene 0 13.5 s later.
#pragma once

#include "game/shared/singelton.h"
#include "game/sorting/roll_out_dealer.h"
#include "platform/anim/animator.h"

namespace game {

class ManagerMoving : public RollOutDealer {
  public:
    static ManagerMoving* MyInstance() { return LookupInstance<ManagerMoving>(); }

    // The board of the train game's rules.
    void ShowSorted(int k, const std::string& picture, sp::SceneObject&) override;
    bool Rolling() const override {
        const sp::Animator* train = movingAnim.get();
        return train && train->IsTag(kTrainMovingTag);
    }

    /// Correct drops that move the train on, and the one that completes the game.
    static constexpr int kFirstMoveDrops = 4, kSecondMoveDrops = 8, kCompleteDrops = 12;
    static constexpr float kReturnDelaySeconds = 13.5f;
    /// Tag of the train animation's states in which the train is under way.
    static constexpr const char* kTrainMovingTag = "Moving";

    sp::Ref<sp::Animator> movingAnim;

    ManagerMoving()
        // No move of the train on the completing drop, and no completion window.
        : RollOutDealer(DealtPicture::Sprite,
                        {kFirstMoveDrops, kSecondMoveDrops, kCompleteDrops, false, false}) {}
    sp::Routine GameComplete() override;

  protected:
    void MoveOn(int step) override { movingAnim->SetTrigger(step == 1 ? "Trigger1" : "Trigger2"); }
};

} // namespace game
