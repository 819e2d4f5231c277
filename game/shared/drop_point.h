// Containers, the item pool of a game scene and its pictures' numbers.
//
// RandomItemInstatiater, the pool: every active object tagged "PopUpObjects",
// gathered on creation and shuffled once on start into a random cycle (no
// picture keeps its place when there are two or more).
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

#include <string>
#include <vector>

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

class RandomItemInstatiater : public sp::Component {
  public:
    std::vector<sp::Ref<sp::SceneObject>> popUpObjects;

    void Awake() override;
    void Start() override;
    void ArrayRandomize();
};

/// The tag of container `n` (1 to 10): "DropPoint", "DropPoint2", ...
std::string ContainerTag(int n);

} // namespace game
