// The slot game's rules; see slot_rules.h.
#include "game/sorting/slot_rules.h"

#include "game/sorting/manager_pos.h"

namespace game {

// Applies the slot game's correct drop. ChangePOScontainer lowers the manager's full flag for the
// slot the item came from and raises the DropPoint flag of the same number, then shows the
// matching picture. SlotGameSteps wraps this with the call to ItemInOrder, which looks for exactly
// that pair of flags, so the sorting step has to run first.
void ChangePOScontainer(sp::Component& item, int dropNR, std::string& parentName, const SlotDropPoints& dps) {
    parentName = ParentName(item);
    if (dropNR < 1 || dropNR > 3) return;
    ManagerPos* manager = ManagerPos::MyInstance();
    if (!manager) return;
    // A result of 0 means the parent is no slot: both flags stay as they are, but the picture is
    // still shown.
    if (int slot = PositionNumber(parentName)) {
        // The flag raised is the slot's own, whatever container took the item.
        manager->PosFull(slot) = false;
        dps[size_t(slot - 1)]->containerfull = true;
    }
    auto* drawable = item.GetComponent<sp::SpriteRenderer>();
    ShowContainerPicture(manager->ObjectNames(), manager->CompletePrefabs(), dropNR,
                         drawable ? drawable->spriteName() : "");
}

void ShowContainerPicture(const std::vector<std::string>& names,
                          const std::vector<sp::Ref<sp::SceneObject>>& pictures, int dropNR,
                          const std::string& shown) {
    if (dropNR < 1 || dropNR > 3) return;
    // Each container owns four consecutive names: dropNR 2 scans indices 4 to 7, and a shorter
    // list ends the scan early.
    for (int k = 4 * (dropNR - 1); k < 4 * dropNR && k < int(names.size()); ++k) {
        if (names[size_t(k)] == shown) {
            if (k < int(pictures.size()))
                if (sp::SceneObject* picture = pictures[size_t(k)].get()) picture->SetActive(true);
            break;
        }
    }
}

CorrectDropSteps SlotGameSteps(sp::Component& item, int dropNR, std::string& parentName,
                               const SlotDropPoints& dps) {
    // The item, parentName and dps are held by reference and must outlive these steps; dropNR is
    // copied.
    return {
        .sortIntoContainer = [&item, dropNR, &parentName,
                              &dps] { ChangePOScontainer(item, dropNR, parentName, dps); },
        .tellController =
            [] {
                if (ManagerPos* m = ManagerPos::MyInstance()) m->ItemInOrder();
            },
        .afterSnap = {},
    };
}

} // namespace game
