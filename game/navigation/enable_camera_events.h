// EnableCameraEvents: sits on the canvas moving game's camera, so the camera
// animation's events can switch on the second and third groups of item
// positions as the train moves on.
#pragma once

#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace game {

class EnableCameraEvents : public sp::Component {
  public:
    void EnableDragObjMovingPos2();
    void EnableDragObjMovingPos3();
};

void RegisterEnableCameraEvents(sp::Registry& r);

} // namespace game
