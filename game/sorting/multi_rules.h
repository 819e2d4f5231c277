// The multi-container game's rules, shared by its gesture handler
// FingersTouchMulti and its pointer twin SpriteTouchMulti: an item belongs to
// the container of its number (1 to 10); a correct drop marks the item's slot
// empty and its container full, shows the container's filled picture and
// hides the empty one, and asks the controller to deal again.
#pragma once

#include "game/sorting/drag_family.h"

#include <array>
#include <string>

namespace game {

using MultiContainers = std::array<sp::Ref<sp::SceneObject>, 10>;
using MultiDropPoints = std::array<sp::Ref<DropPoint>, 10>;

/// Fills container `dropNR` with the item and hands its slot back.
void ChangePOScontainer(sp::Component& item, int dropNR, std::string& parentName,
                        const MultiContainers& containers, const MultiDropPoints& dps);

/// The multi-container game's correct-drop steps for an item of container `dropNR`.
CorrectDropSteps MultiGameSteps(sp::Component& item, int dropNR, std::string& parentName,
                                const MultiContainers& containers, const MultiDropPoints& dps);

} // namespace game
