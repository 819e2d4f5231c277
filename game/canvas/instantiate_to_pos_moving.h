// InstantiateToPosMoving, the canvas moving game: every position "POS1",
// "POS2", ... "POS18" is filled at once 0.3 s after the start, each with the
// next picture of the shuffled pool and its container number; nothing is
// refilled (RollOutDealer). The items count their correct drops here: the 3rd
// fires "Move1" and the 9th "Move2" on the camera and the train track, the
// 18th shows the completion window and scene 0 loads six seconds later. The
// second and third groups of positions come on from the camera animation's
// events (EnableCameraEvents).
#pragma once

#include "game/canvas/canvas_drag.h"
#include "game/shared/singelton.h"
#include "game/sorting/roll_out_dealer.h"
#include "platform/anim/animator.h"

namespace game {

class InstantiateToPosMoving : public RollOutDealer {
  public:
    static InstantiateToPosMoving* MyInstance() { return LookupInstance<InstantiateToPosMoving>(); }

    /// Correct drops that move the scene on, and the one that completes the game.
    static constexpr int kFirstMoveDrops = 3, kSecondMoveDrops = 9, kCompleteDrops = 18;
    static constexpr float kCompleteWaitSeconds = 6.0f;

    // Authored.
    sp::Ref<sp::Animator> camAnim, trainTrackAnim;

    InstantiateToPosMoving()
        // A move due on the completing drop still fires; the completion window shows.
        : RollOutDealer(DealtPicture::CanvasImage,
                        {kFirstMoveDrops, kSecondMoveDrops, kCompleteDrops, true, true}) {}
    const std::vector<int>& DistanceToDropPoint() const { return distanceToDropPoint; }
    /// The radius of container n (1 to 3); 0 when none is given, so no drop counts.
    float RadiusOf(int n) const { return CanvasRadius(distanceToDropPoint, n); }
    sp::Routine GameComplete() override { return EndGame(kCompleteWaitSeconds); }

  protected:
    void MoveOn(int step) override {
        const char* trigger = step == 1 ? "Move1" : "Move2";
        camAnim->SetTrigger(trigger);
        trainTrackAnim->SetTrigger(trigger);
    }
};

} // namespace game
