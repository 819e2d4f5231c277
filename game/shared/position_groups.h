// PositionGroups: what a moving game's controller offers the animation events
// of its scene (the camera's, the train's): the second and third groups of
// item positions switched on as the scene moves on. The controller serves as
// it in the scene's service table, so the events reach it knowing only this.
#pragma once

#include "platform/core/engine.h"

namespace game {

class PositionGroups {
  public:
    virtual ~PositionGroups() = default;
    virtual void EnablePosGO2(bool t) = 0;
    virtual void EnablePosGO3(bool t) = 0;

    /// The scene's controller that serves as it, or null (a logged error when switched off).
    static PositionGroups* Served() { return sp::engine().ServiceAs<PositionGroups>(); }
};

} // namespace game
