// The slot game's rules; see slot_rules.h.
#include "game/sorting/slot_rules.h"

#include "game/sorting/manager_pos.h"

namespace game {

void ChangePOScontainer(sp::Component& item, int dropNR, std::string& parentName, const SlotDropPoints& dps) {
    parentName = ParentName(item);
    if (dropNR < 1 || dropNR > 3) return;
    ManagerPos* manager = ManagerPos::MyInstance();
    if (int slot = PositionNumber(parentName)) {
        // The flag raised is the slot's own, whatever container took the item.
        manager->PosFull(slot) = false;
        dps[size_t(slot - 1)]->containerfull = true;
    }
    auto* drawable = item.GetComponent<sp::SpriteRenderer>();
    const std::string shown = drawable ? drawable->spriteName() : "";
    const auto& names = manager->ObjectNames();
    for (int k = 4 * (dropNR - 1); k < 4 * dropNR && k < int(names.size()); ++k) {
        if (names[size_t(k)] == shown) {
            if (k < int(manager->CompletePrefabs().size()))
                if (sp::SceneObject* picture = manager->CompletePrefabs()[size_t(k)].get())
                    picture->SetActive(true);
            break;
        }
    }
}

CorrectDropSteps SlotGameSteps(sp::Component& item, int dropNR, std::string& parentName,
                               const SlotDropPoints& dps) {
    return {
        .sortIntoContainer = [&item, dropNR, &parentName,
                              &dps] { ChangePOScontainer(item, dropNR, parentName, dps); },
        .tellController = [] { ManagerPos::MyInstance()->ItemInOrder(); },
        .afterSnap = {},
    };
}

} // namespace game
