/*
 * Gathers the registration of the navigation's component types into one call.
 */
#include "game/navigation/navigation.h"

#include "game/navigation/camera_target_dont_destroy.h"
#include "game/navigation/fingers_touch.h"
#include "game/navigation/fingers_touch_buttons.h"
#include "game/navigation/grown_ups_corner.h"
#include "game/navigation/scene_organizer.h"
#include "game/navigation/start_scene_screens.h"
#include "game/navigation/tap_operation.h"

namespace game {

// The key scanner is not among these: it is a frame reader with its own RegisterKeyScan, which
// must be called separately.
void RegisterNavigation(sp::Registry& r) {
    RegisterCameraRig(r);
    RegisterStartSceneScreens(r);
    RegisterSceneOrganizer(r);
    RegisterStartSceneButtons(r);
    RegisterTappableObjects(r);
    RegisterTapOperations(r);
    RegisterGrownUpsCorner(r);
}

} // namespace game
