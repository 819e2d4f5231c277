// The camera animation's bridge to the canvas moving game; see enable_camera_events.h.
#include "game/navigation/enable_camera_events.h"

#include "game/canvas/instantiate_to_pos_moving.h"

namespace game {

void EnableCameraEvents::EnableDragObjMovingPos2() {
    if (auto* s = InstantiateToPosMoving::MyInstance()) s->EnablePosGO2(true);
}

void EnableCameraEvents::EnableDragObjMovingPos3() {
    if (auto* s = InstantiateToPosMoving::MyInstance()) s->EnablePosGO3(true);
}

void RegisterEnableCameraEvents(sp::Registry& r) {
    r.Add<EnableCameraEvents>("EnableCameraEvents")
        .Needs<InstantiateToPosMoving>("the canvas moving game's controller InstantiateToPosMoving")
        .Op("EnableDragObjMovingPos2", &EnableCameraEvents::EnableDragObjMovingPos2)
        .Op("EnableDragObjMovingPos3", &EnableCameraEvents::EnableDragObjMovingPos3);
}

} // namespace game
