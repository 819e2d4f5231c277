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
//
// Board: what a game's rules ask of its controller, the same for the sprite
// world's controllers and the canvas ones. A board does nothing it is not
// given: a kind of game calls only what it needs.
#pragma once

#include "game/sorting/drag_family.h"
#include "platform/core/engine.h"

#include <span>
#include <string>
#include <vector>

namespace game {

class Board {
  public:
    virtual ~Board() = default;
    /// Slot or position n (1 to the board's count; "POSn") gave its picture
    /// up: free for the next deal, or marked placed.
    virtual void FreeSlot(int n) {}
    /// A correct drop: deal again, or count it and move on; either completes
    /// the game when it is done.
    virtual void ItemSorted() {}
    /// Container k (1 to N, `container`) shows the picture named `picture` sorted into it.
    virtual void ShowSorted(int k, const std::string& picture, sp::SceneObject& container) {}
    /// The containers are on the move (the train rolls on): an autoplayer waits.
    virtual bool Rolling() const { return false; }
};

/// Switches entry k-1 of a board's list on, for a number 1 to its size.
inline void ShowEntry(const std::vector<sp::Ref<sp::SceneObject>>& entries, int k) {
    if (k >= 1 && size_t(k) <= entries.size())
        if (sp::SceneObject* e = entries[size_t(k - 1)].get()) e->SetActive(true);
}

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
