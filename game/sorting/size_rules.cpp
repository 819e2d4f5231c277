// The size game's rules; see size_rules.h.
#include "game/sorting/size_rules.h"

#include "game/sorting/manager_different_sizes.h"

#include <utility>

namespace game {

void ShuffleSizeOrder(SizeOrder& order) {
    const int n = int(order.size());
    for (int i = 0; i < n; ++i) {
        const int r = sp::engine().random().Range(i, n); // i <= r <= n - 1
        std::swap(order[size_t(i)], order[size_t(r)]);
    }
}

void ResetSizeOrder(SizeOrder& order) {
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i) + 1;
}

void ChangePOScontainer(sp::Component& item, int dropNr, std::string& parentName,
                        const SlotContainers& containers, const SlotDropPoints& dps) {
    parentName = ParentName(item);
    auto* drawable = item.GetComponent<sp::SpriteRenderer>();
    const std::string shown = drawable ? drawable->spriteName() : "";
    if (dropNr < 1 || dropNr > 3) return;
    const size_t k = size_t(dropNr - 1);
    dps[k]->ContainerFull(true);
    // All children are visited: a picture may show in several places of its container.
    for (sp::SceneObject* child : containers[k]->children())
        if (child->name == shown) child->SetActive(true);
    ManagerDifferentSizes* manager = ManagerDifferentSizes::MyInstance();
    if (!manager) return;
    const auto& effects = manager->Effects();
    if (k < effects.size() && effects[k]) effects[k]->SetActive(true);
}

CorrectDropSteps SizeGameSteps(sp::Component& item, int dropNr, std::string& parentName,
                               const SlotContainers& containers, const SlotDropPoints& dps) {
    return {
        .sortIntoContainer = [&item, dropNr, &parentName, &containers,
                              &dps] { ChangePOScontainer(item, dropNr, parentName, containers, dps); },
        .tellController = {},
        .afterSnap = {},
    };
}

} // namespace game
