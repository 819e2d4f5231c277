// The size game's controller; see manager_different_sizes.h.
#include "game/sorting/manager_different_sizes.h"

namespace game {

void ManagerDifferentSizes::SizeClone(sp::SceneObject& clone, const sp::Vec3& size) {
    sizeTransform = clone.ref();
    sizeTransform->transform.localScale = size;
    // The grab area keeps the world size the template gives it, whatever size is
    // dealt, so a small picture is as easy to pick up as a large one.
    if (auto* grab = clone.GetComponent<sp::BoxCollider2D>())
        if (size.x > 0 && size.y > 0) grab->size = {grab->size.x / size.x, grab->size.y / size.y};
}

sp::Routine ManagerDifferentSizes::GameComplete() {
    if (gameFinishedGO) gameFinishedGO->SetActive(true);
    StartSceneClouds();
    return EndGame(6.0f);
}

void RegisterManagerDifferentSizes(sp::Registry& r) {
    auto b = r.Add<ManagerDifferentSizes>("ManagerDifferentSizes");
    RegisterSizeDealer(b, DealtPicture::Sprite);
    b.Fields({{"effects", &ManagerDifferentSizes::effects},
              {"gameFinishedGO", &ManagerDifferentSizes::gameFinishedGO},
              {"distanceToDropPointX", &ManagerDifferentSizes::distanceToDropPointX},
              {"distanceToDropPointY", &ManagerDifferentSizes::distanceToDropPointY}});
}

} // namespace game
