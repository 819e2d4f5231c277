/*
 * Stores the clouds flag, emitting a trace event on every call even when the value is unchanged,
 * and registers the rig.
 */
#include "game/navigation/camera_target_dont_destroy.h"

namespace game {

void CameraTargetDontDestroy::StartSceneClouds(bool v) {
    startSceneClouds = v;
    sp::engine().Emit(sp::TraceEvent("clouds").Bool("value", v));
}

void RegisterCameraTargetDontDestroy(sp::Registry& r) {
    r.Add<CameraTargetDontDestroy>("CameraTargetDontDestroy").Field("dontDestroy", &CameraTargetDontDestroy::dontDestroy);
}

} // namespace game
