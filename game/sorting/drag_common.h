// Mechanics every sprite-world drag handler shares: the pan-drag follow, the
// box drop test, the slide home, and the lookups of the containers.
#pragma once

#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/gesture/gesture.h"

#include <vector>

namespace game {

/// |dx| <= tolerance, then |dy| <= tolerance (world units, inclusive).
bool BoxDrop(sp::Vec3 item, sp::Vec3 target, float toleranceWorldUnits);

/// Moves `t` towards `home` by at most `slideStepPerFrame`; clears `sliding` on arrival.
void SlideHome(sp::Transform& t, sp::Vec3 home, bool& sliding, float slideStepPerFrame = 2.0f);

/// The pan-drag follow: grab keeps the offset between the item and the finger.
struct PanDrag {
    float panZ = 0;
    sp::Vec3 panOffset{};
    void Begin(sp::Transform& t, const sp::Camera& cam, const sp::PanGesture& g);
    void Move(sp::Transform& t, const sp::Camera& cam, const sp::PanGesture& g) const;
};

/// The scene object tagged for container `n`, as a reference.
sp::Ref<sp::SceneObject> FindContainer(int n);

/// The main camera as a one-entry array when `cams` is empty.
void DefaultCameras(std::vector<sp::Camera*>& cams);

/// The world point under a screen point on the main camera.
sp::Vec3 ScreenToWorld(sp::Vec2 screen);

} // namespace game
