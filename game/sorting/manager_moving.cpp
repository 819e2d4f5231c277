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

void ManagerMoving::ShowSorted(int k, const std::string& picture, sp::SceneObject&) {
    // The first of container k's four pictures named like the sorted one.
    for (size_t i = size_t(4 * (k - 1)); i < size_t(4 * k) && i < completePrefabs.size(); ++i) {
        sp::SceneObject* shown = completePrefabs[i].get();
        if (shown && shown->name == picture) {
            shown->SetActive(true);
            return;
        }
    }
}

} // namespace game
