// The multi-container game's rules; see multi_rules.h.
#include "game/sorting/multi_rules.h"

#include "game/sorting/manager_multi.h"

namespace game {

// Stores the parent's name first, so the caller's parentName is refreshed even when the number is
// out of range or there is no controller. The slot and container flags change only if that name
// yields a slot number; the pictures switch either way.
void ChangePOScontainer(sp::Component& item, int dropNR, std::string& parentName,
                        const MultiContainers& containers, const MultiDropPoints& dps) {
    parentName = ParentName(item);
    if (dropNR < 1 || dropNR > 10) return;
    const size_t k = size_t(dropNR - 1);
    ManagerMulti* manager = ManagerMulti::MyInstance();
    if (!manager) return;
    if (int slot = PositionNumber(parentName)) {
        manager->PosFull(slot) = false;
        if (dps[k]) dps[k]->ContainerFull(true);
    }
    // The list may be shorter than ten: for dropNR 8, k is 7, so seven entries show no filled
    // picture.
    if (k < manager->CompletePrefabs().size())
        if (sp::SceneObject* filled = manager->CompletePrefabs()[k].get()) filled->SetActive(true);
    if (containers[k])
        if (auto* empty = containers[k]->GetComponent<sp::SpriteRenderer>()) empty->SetEnabled(false);
}

// The steps capture item, parentName, containers and dps by reference, so these must outlive them;
// dropNR is copied.
CorrectDropSteps MultiGameSteps(sp::Component& item, int dropNR, std::string& parentName,
                                const MultiContainers& containers, const MultiDropPoints& dps) {
    return {
        .sortIntoContainer = [&item, dropNR, &parentName, &containers,
                              &dps] { ChangePOScontainer(item, dropNR, parentName, containers, dps); },
        .tellController =
            [] {
                if (ManagerMulti* m = ManagerMulti::MyInstance()) m->ItemInOrder();
            },
        .afterSnap = {},
    };
}

} // namespace game
