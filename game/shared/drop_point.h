// Containers and the pieces of the item pool.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace game {

/// The component of every container (drop point).
class DropPoint : public sp::Component {
  public:
    bool containerfull = false;
    int fromPos = 0;

    bool ContainerFull() const { return containerfull; }
    void ContainerFull(bool v) { containerfull = v; }
    int FromPos() const { return fromPos; }
    void FromPos(int v) { fromPos = v; }
    bool IsFull() const { return containerfull; }
};

/// The container number (from 1) a pool picture belongs to.
class DropToNr : public sp::Component {
  public:
    int dropNr = 0;
};

/// A small record for a UI item with a number.
class MyItem : public sp::Component {
  public:
    sp::Ref<sp::UIImage> image;
    void MyItemID(int itemid) { itemId = itemid; }
    int ItemId() const { return itemId; }

  private:
    int itemId = 0;
};

/// The tag of container `n` (1 to 10): "DropPoint", "DropPoint2", ...
std::string ContainerTag(int n);

} // namespace game
