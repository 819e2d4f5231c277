#include "game/register.h"

#include "game/canvas/canvas_pictures.h"
#include "game/canvas/instantiate_to_pos.h"
#include "game/canvas/instantiate_to_pos_different_sizes.h"
#include "game/canvas/instantiate_to_pos_moving.h"
#include "game/canvas/instantiate_to_pos_multiple_drop_points.h"
#include "game/navigation/enable_camera_events.h"
#include "game/navigation/finger_scripts.h"
#include "game/navigation/key_scan.h"
#include "game/navigation/navigation.h"
#include "game/navigation/scene7_final.h"
#include "game/navigation/special_scene6.h"
#include "game/shapes/manager.h"
#include "game/shared/audio_manager.h"
#include "game/shared/carry.h"
#include "game/shared/confetti.h"
#include "game/shared/disable_go.h"
#include "game/shared/drop_point.h"
#include "game/shared/image_animator.h"
#include "game/shared/panda.h"
#include "game/shared/random_item_instatiater.h"
#include "game/shared/xp_bar.h"
#include "game/sorting/manager_different_sizes.h"
#include "game/sorting/manager_moving.h"
#include "game/sorting/manager_multi.h"
#include "game/sorting/manager_pos.h"
#include "game/sorting/pointer.h"
#include "game/sorting/pointer_starter.h"
#include "game/sorting/sorting_pictures.h"

namespace game {

void RegisterGame() {
    static bool done = false;
    if (done) return;
    done = true;
    sp::Registry& r = sp::Registry::Get();
    RegisterDropPoint(r);
    RegisterRandomItemInstatiater(r);
    RegisterAudioManagers(r);
    RegisterPanda(r);
    RegisterXpBar(r);
    RegisterPointerStarter(r);
    RegisterPointer(r);
    RegisterConfetti(r);
    RegisterDisableGo(r);
    RegisterImageAnimator(r);
    RegisterNavigation(r);
    RegisterManagerPos(r);
    RegisterShapes(r);
    RegisterManagerMoving(r);
    RegisterScene7Final(r);
    RegisterManagerMulti(r);
    RegisterManagerDifferentSizes(r);
    RegisterSpecialScene6(r);
    RegisterInstantiateToPos(r);
    RegisterSortingPictures(r);
    RegisterCanvasPictures(r);
    RegisterInstantiateToPosMultipleDropPoints(r);
    RegisterFingerScripts(r);
    RegisterInstantiateToPosDifferentSizes(r);
    RegisterInstantiateToPosMoving(r);
    RegisterEnableCameraEvents(r);
    RegisterKeyScan(); // before the carry: it hands the carry the tap-then-tap setting
    RegisterCarry();
}

} // namespace game
