// The slot game's rules, shared by its gesture handler FingersTouchPos and its
// pointer twin SpriteTouchPos: an item belongs to the container of its number
// (1 to 3); a correct drop hands the item's slot back (the slot's full flag
// down, the container flag of the slot's number up, whatever container took
// the item), shows the matching container picture and asks the controller to
// deal again.
#pragma once

#include "game/sorting/drag_family.h"

#include <array>
#include <string>
#include <vector>

namespace game {

using SlotContainers = std::array<sp::Ref<sp::SceneObject>, 3>;
using SlotDropPoints = std::array<sp::Ref<DropPoint>, 3>;

/// Activates the container picture of a sorted item: among the four names of
/// container `dropNR` (1 to 3) in `names`, the first equal to `shown`; none
/// when no name matches.
void ShowContainerPicture(const std::vector<std::string>& names,
                          const std::vector<sp::Ref<sp::SceneObject>>& pictures, int dropNR,
                          const std::string& shown);

/// Shows the container picture of a sorted item and hands its slot back.
void ChangePOScontainer(sp::Component& item, int dropNR, std::string& parentName, const SlotDropPoints& dps);

/// The slot game's correct-drop steps for an item of container `dropNR`.
CorrectDropSteps SlotGameSteps(sp::Component& item, int dropNR, std::string& parentName,
                               const SlotDropPoints& dps);

} // namespace game
