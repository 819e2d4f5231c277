// A cue on a shape's outline: when the board switches the outline off because
// its shape was placed there, the bound operations run (a short placement
// animation with its sound, in scene data). Switching off by a scene unload or
// a destruction calls nothing.
#pragma once

#include "platform/core/engine.h"

#include <vector>

namespace game {

class OutlineFilled : public sp::Component {
  public:
    std::vector<sp::OpBinding> onFilled;

    void OnDisable() override;
};

} // namespace game
