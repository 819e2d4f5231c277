/*
 * Maps points between the world and the 1920 x 1080 logical screen, and moves a following camera
 * once per tick. The two mappings undo each other while position and orthographicSize stay the
 * same. Adding a target stores it and begins a transition, which later steps count down while they
 * recompute the goal from the targets' current positions.
 */
#include "platform/camera/camera.h"

#include "platform/core/engine.h"

namespace sp {

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    Vec3 c = transform().position();
    // Pixels per world unit: size 60 gives 9, so a point 10 units right of and above the camera
    // lands at (1050, 450).
    float k = 540.0f / orthographicSize;
    return {960.0f + (w.x - c.x) * k, 540.0f - (w.y - c.y) * k, w.z - c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    Vec3 c = transform().position();
    float k = orthographicSize / 540.0f;
    return {c.x + (s.x - 960.0f) * k, c.y - (s.y - 540.0f) * k, c.z + s.z};
}

Camera* Camera::main() {
    return Engine::HasCurrent() ? engine().mainCamera() : nullptr;
}

void FollowCamera::RemoveAllCameraTargets(float transitionDuration) {
    targets_.clear();
    (void)transitionDuration;
}

void FollowCamera::AddCameraTarget(Transform* target, float influenceH, float influenceV,
                                   float transitionDuration, Vec2 offset) {
    if (!target) return;
    targets_.push_back({target->gameObject().ref(), influenceH, influenceV, offset});
    // Starting from where the camera is now lets a target added in mid-transition restart the
    // easing without a jump.
    from_ = transform().position();
    transitionTicks_ = transitionLeft_ = TicksForSeconds(transitionDuration);
}

void FollowCamera::Step() {
    float sx = 0, sy = 0, wx = 0, wy = 0;
    for (auto& t : targets_) {
        SceneObject* o = t.transform.get();
        if (!o) continue;
        Vec3 p = o->transform.position();
        sx += (p.x + t.offset.x) * t.influenceH;
        wx += t.influenceH;
        sy += (p.y + t.offset.y) * t.influenceV;
        wy += t.influenceV;
    }
    // When both weight sums are zero the camera stays put and the transition does not count down.
    if (wx == 0 && wy == 0) return;
    Vec3 cur = transform().position();
    Vec3 goal{wx > 0 ? sx / wx : cur.x, wy > 0 ? sy / wy : cur.y, cur.z};
    if (transitionLeft_ > 0) {
        --transitionLeft_;
        // With 4 ticks the first step has 3 left: f = 0.25, eased about 0.58. The last has 0 left
        // and lands on the goal.
        float f = 1.0f - float(transitionLeft_) / float(transitionTicks_);
        float eased = 1 - (1 - f) * (1 - f) * (1 - f);
        Vec3 p = Vec3::Lerp(from_, goal, eased);
        p.z = cur.z;
        transform().SetPosition(p);
    } else {
        transform().SetPosition(goal);
    }
}

FollowCamera* FollowCamera::Instance() {
    return engine().Service<FollowCamera>();
}

void RegisterCameraTypes(Registry& r) {
    // Half the view's height in world units: 540 shows the 1080-high safe area; far beyond the world's 1e5.
    r.Add<Camera>("Camera").Field("orthographicSize", &Camera::orthographicSize).Within(0, 1e4, true);
    r.Add<FollowCamera>("FollowCamera");
}

} // namespace sp
