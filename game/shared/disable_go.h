// Switches its own scene object off once it has been active for more than
// `maxTime` seconds. Time is counted only while the object is active, in
// whole ticks like the engine's waits (maxTime 2 is 120 ticks: the object goes
// off in the 121st); when it switches itself off the count starts again from
// 0, while a switch-off by other code keeps the count.
#pragma once

#include "platform/core/engine.h"

namespace game {

class DisableGo : public sp::Component {
  public:
    float maxTime = 0; ///< seconds

    void Update() override;
    /// Seconds counted so far.
    float RunTime() const { return float(runTime) / sp::Engine::kTicksPerSecond; }

  private:
    int64_t runTime = 0; ///< ticks counted while active
};

void RegisterDisableGo(sp::Registry& r);

} // namespace game
