// Mechanics every drag handler of the family shares: the box and distance drop
// tests, the slide home, the lookups of containers and
// slots by tag and name, and the effect clone of a correct drop.
#pragma once

#include "game/shared/drop_point.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/gesture/gesture.h"

#include <array>
#include <string>
#include <vector>

namespace game {

/// |dx| <= toleranceX, then |dy| <= toleranceY (world units, inclusive). The
/// differences are judged in the main camera's logical pixels with 1/1000 px
/// to spare, so a release at the authored bound counts on every side.
bool BoxDrop(sp::Vec3 item, sp::Vec3 target, float toleranceX, float toleranceY);
/// Straight-line distance in x and y strictly below `radius` (canvas pixels).
bool DistanceDrop(sp::Vec3 item, sp::Vec3 target, float radius);

/// Moves `t` towards `home` by at most `slideStepPerFrame`; clears `sliding` on arrival.
void SlideHome(sp::Transform& t, sp::Vec3 home, bool& sliding, float slideStepPerFrame = 2.0f);

/// The scene object tagged for container `n`, as a reference.
sp::Ref<sp::SceneObject> FindContainer(int n);
/// Containers 1 to N by their tags, entry k-1 for container k.
template <size_t N> void FindContainers(std::array<sp::Ref<sp::SceneObject>, N>& out) {
    for (size_t k = 0; k < N; ++k)
        out[k] = FindContainer(int(k) + 1);
}
/// The DropPoint on a container object, or none.
sp::Ref<DropPoint> DropPointOf(const sp::Ref<sp::SceneObject>& container);
template <size_t N>
void DropPointsOf(const std::array<sp::Ref<sp::SceneObject>, N>& containers,
                  std::array<sp::Ref<DropPoint>, N>& out) {
    for (size_t k = 0; k < N; ++k)
        out[k] = DropPointOf(containers[k]);
}
/// Entry `number - 1` for a number from 1 to N; `current` for any other number.
template <class R, size_t N> R Numbered(const std::array<R, N>& entries, int number, const R& current) {
    return number >= 1 && number <= int(N) ? entries[size_t(number - 1)] : current;
}

/// The name of the component's parent object ("POS2"), or empty.
std::string ParentName(const sp::Component& c);
/// n for a slot or position named "POSn" with 1 <= n <= maxNumber, else 0.
int PositionNumber(const std::string& name, int maxNumber = 3);

/// Clones `effects` (no parent) at `at`, when it is set.
void CloneEffects(const sp::Template& effects, sp::Vec3 at);

/// The main camera as a one-entry array when `cams` is empty.
void DefaultCameras(std::vector<sp::Camera*>& cams);

/// The world point under a screen point on the main camera.
sp::Vec3 ScreenToWorld(sp::Vec2 screen);

} // namespace game
