// The rules of the four kinds of game, written once for their gesture
// handlers, pointer twins and canvas items, against the controller's Board:
//   slot    the picture belongs to container 1 to 3; a correct drop frees its
//           slot, raises the container flag of the slot's number (whatever
//           container took it), shows the matching container picture and deals again;
//   multi   container 1 to 10; frees the slot, raises the item's own container
//           flag, shows the filled container and deals again;
//   size    container of its size 1 to 3; raises that container's flag, shows
//           every child of it named like the picture and the container's
//           effect; the controller sees the full containers itself;
//   moving  container 1 to 3 where it stands now (the wagons move); marks the
//           item's position placed, may show a container picture, and counts
//           the drop, which moves the train on or completes the game.
// The sprite world shows the container picture with the sort; the canvas
// games show it after the controller is told (the slot and multi kinds) or
// after the snap (the size kind).
#pragma once

#include "game/sorting/board.h"
#include "game/sorting/drag_family.h"

#include <span>
#include <string>
#include <vector>

namespace game {

enum class Kind { Slot, Multi, Size, Moving };

/// What a moving item's correct drop marks and shows besides counting.
struct MovingMarks {
    int lastMarkedPosition; ///< "POS1" .. "POS<n>" are marked placed, other names are not
    bool showPicture;       ///< switch on the matching container picture
};

/// A correctly dropped item, for its kind's rules.
struct Sorted {
    sp::Component& item;
    Board* board; ///< null: the controller is switched off, and nothing is asked of it
    int k;        ///< the item's container, 1 to N
    std::span<const sp::Ref<sp::SceneObject>> containers;
    std::string& parentName; ///< recorded at the drop: the slot or position
    bool canvas = false;
    int positions = 3;       ///< moving: "POS1" .. "POS<n>" are marked placed
    bool showPicture = true; ///< moving: the container picture is shown
};

/// The correct-drop steps of `kind` for `s`.
CorrectDropSteps KindSteps(Kind kind, const Sorted& s);

/// The picture an item shows: its sprite's name, or its UI image's.
std::string PictureName(const sp::Component& item);

/// Activates the container picture of a sorted item: among the four names of
/// container `dropNR` (1 to 3) in `names`, the first equal to `shown`; none
/// when no name matches.
void ShowContainerPicture(const std::vector<std::string>& names,
                          const std::vector<sp::Ref<sp::SceneObject>>& pictures, int dropNR,
                          const std::string& shown);

} // namespace game
