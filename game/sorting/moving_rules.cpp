// The train game's rules; see moving_rules.h.
#include "game/sorting/moving_rules.h"

#include <algorithm>

#include "game/sorting/manager_moving.h"

namespace game {

void ChangeMovingPosition(sp::Component& item, int dropNR, std::string& parentName, MovingMarks marks) {
    parentName = ParentName(item);
    if (dropNR < 1 || dropNR > 3) return;
    ManagerMoving* manager = ManagerMoving::MyInstance();
    if (!manager) return;
    // A scene with fewer positions than the names marked has no flag to set.
    std::vector<bool>& flags = manager->PosEmpty();
    if (int n = PositionNumber(parentName, marks.lastMarkedPosition); n && size_t(n) <= flags.size())
        flags[size_t(n - 1)] = true;
    if (!marks.showPicture) return;
    auto* drawable = item.GetComponent<sp::SpriteRenderer>();
    const std::string shown = drawable ? drawable->spriteName() : "";
    const auto& pictures = manager->CompletePrefabs();
    for (size_t k = size_t(4 * (dropNR - 1)); k < size_t(4 * dropNR) && k < pictures.size(); ++k) {
        sp::SceneObject* picture = pictures[k].get();
        if (picture && picture->name == shown) {
            picture->SetActive(true);
            return;
        }
    }
}

CorrectDropSteps MovingGameSteps(sp::Component& item, int dropNR, std::string& parentName,
                                 MovingMarks marks) {
    return {
        .sortIntoContainer = [&item, dropNR, &parentName,
                              marks] { ChangeMovingPosition(item, dropNR, parentName, marks); },
        .tellController =
            [] {
                ManagerMoving* manager = ManagerMoving::MyInstance();
                if (!manager) return;
                manager->CurrentNrObject(manager->CurrentNrObject() + 1);
                manager->CheckPosition();
            },
        .afterSnap = {},
    };
}

sp::Ref<sp::SceneObject> MovingTarget(const MovingContainers& containers, int dropNR) {
    return Numbered(containers, dropNR, sp::Ref<sp::SceneObject>());
}

int CompletionDropsFor(size_t poolSize, size_t positions, int rolledOut, int completeDrops) {
    return poolSize < positions && rolledOut > 0 ? std::min(rolledOut, completeDrops) : completeDrops;
}

} // namespace game
