// The camera animation's bridge to the moving game's positions; see enable_camera_events.h.
#include "game/navigation/enable_camera_events.h"

#include "game/shared/position_groups.h"

namespace game {

void EnableCameraEvents::EnableDragObjMovingPos2() {
    // With no controller served the event is dropped, not kept for later, so the group stays as it
    // was.
    if (auto* s = PositionGroups::Served()) s->EnablePosGO2(true);
}

void EnableCameraEvents::EnableDragObjMovingPos3() {
    if (auto* s = PositionGroups::Served()) s->EnablePosGO3(true);
}

void RegisterEnableCameraEvents(sp::Registry& r) {
    // The strings are the names the operations are registered under; renaming a method does not
    // change them, so data that uses a name keeps working only while its string stays.
    r.Add<EnableCameraEvents>("EnableCameraEvents")
        .Needs<PositionGroups>("the moving game's controller, whose groups of positions it switches on")
        .Ops({{"EnableDragObjMovingPos2", &EnableCameraEvents::EnableDragObjMovingPos2},
              {"EnableDragObjMovingPos3", &EnableCameraEvents::EnableDragObjMovingPos3}});
}

} // namespace game
