// The main camera (orthographic) and the follow camera.
//
// Camera: `orthographicSize` is half the visible height in world units; the
// logical screen is 1920 x 1080 pixels, origin top-left, y down. Screen
// points carry a depth (world z minus the camera's z).
// FollowCamera: moves its camera towards the influence-weighted average of
// its targets (plus each target's offset); with transition duration 0 it
// snaps, otherwise it eases there over that many seconds.
#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

#include <vector>

namespace sp {

class Camera : public Component {
  public:
    float orthographicSize = 60;

    /// World point to logical screen pixels; z is the depth in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// Logical screen pixels (with depth in z) to a world point.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// World units per logical pixel.
    float UnitsPerPixel() const { return orthographicSize * 2 / 1080.0f; }

    /// The scene's main camera (tag "MainCamera", else the first camera), or null.
    static Camera* main();
};

class FollowCamera : public Component {
  public:
    struct Target {
        Ref<SceneObject> transform;
        float influenceH = 1, influenceV = 1;
        Vec2 offset;
    };

    void RemoveAllCameraTargets(float transitionDuration = 0);
    void AddCameraTarget(Transform* target, float influenceH = 1, float influenceV = 1,
                         float transitionDuration = 0, Vec2 offset = {});
    const std::vector<Target>& targets() const { return targets_; }

    /// Moves the camera one tick (called by the engine after animation).
    void Step();
    /// The follow camera of the scene, or null.
    static FollowCamera* Instance();

  private:
    std::vector<Target> targets_;
    Vec3 from_{};
    int64_t transitionTicks_ = 0, transitionLeft_ = 0;
};

void RegisterCameraTypes(Registry& r);

} // namespace sp
