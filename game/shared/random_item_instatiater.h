// The item pool of a game scene: every active object tagged "PopUpObjects",
// gathered on creation and shuffled once on start into a random cycle (no
// picture keeps its place when there are two or more).
#pragma once

#include "platform/core/engine.h"

#include <vector>

namespace game {

class RandomItemInstatiater : public sp::Component {
  public:
    std::vector<sp::Ref<sp::SceneObject>> popUpObjects;

    void Awake() override;
    void Start() override;
    void ArrayRandomize();
};

} // namespace game
