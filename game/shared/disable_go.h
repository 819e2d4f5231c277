// Switches its own scene object off once it has been active for more than
// `maxTime` seconds. Time is counted only while the object is active; when
// it switches itself off the count starts again from 0, while a switch-off by
// other code keeps the count.
#pragma once

#include "platform/core/engine.h"

namespace game {

class DisableGo : public sp::Component {
  public:
    float maxTime = 0; ///< seconds

    void Update() override;
    float RunTime() const { return runTime; }

  private:
    float runTime = 0;
};

void RegisterDisableGo(sp::Registry& r);

} // namespace game
