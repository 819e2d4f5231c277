// The moving-train game's controller; see manager_moving.h.
#include "game/sorting/manager_moving.h"

namespace game {

sp::Routine ManagerMoving::GameComplete() {
    StartSceneClouds();
    movingAnim->SetTrigger("Final");
    return EndGame(kReturnDelaySeconds);
}

void RegisterManagerMoving(sp::Registry& r) {
    auto b = r.Add<ManagerMoving>("ManagerMoving");
    // The completion fires the train's "Final".
    RegisterRollOutDealer(b, DealtPicture::Sprite);
    b.NeedsSet("movingAnim", "the train's animation controller")
        .Field("movingAnim", &ManagerMoving::movingAnim);
}

} // namespace game
