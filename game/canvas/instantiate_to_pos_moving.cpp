// The canvas moving game's controller; see instantiate_to_pos_moving.h.
#include "game/canvas/instantiate_to_pos_moving.h"

namespace game {

// Sends one trigger to both animators, so camera and track get the same step. Step 1 gives
// "Move1", any other value "Move2". Neither reference is tested before use, so both must be set by
// the time a drop reaches a move.
void InstantiateToPosMoving::MoveOn(int step) {
    const char* trigger = step == 1 ? "Move1" : "Move2";
    camAnim->SetTrigger(trigger);
    trainTrackAnim->SetTrigger(trigger);
}

void RegisterInstantiateToPosMoving(sp::Registry& r) {
    using T = InstantiateToPosMoving;
    auto b = r.Add<T>("InstantiateToPosMoving");
    RegisterRollOutDealer(b, DealtPicture::CanvasImage);
    b.NeedsSet("camAnim", "the camera's animation controller")
        .NeedsSet("trainTrackAnim", "the train track's animation controller")
        .NeedsSet("confettiWindow", "the completion window")
        .Fields({{"camAnim", &T::camAnim}, {"trainTrackAnim", &T::trainTrackAnim}});
}

} // namespace game
