// Board: what a game's rules ask of its controller, the same for the sprite
// world's controllers and the canvas ones. A board does nothing it is not
// given: a kind of game calls only what it needs.
#pragma once

#include "platform/core/engine.h"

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

} // namespace game
