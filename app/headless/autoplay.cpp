#include "app/headless/runner.h"

#include "platform/camera/camera.h"
#include "platform/core/autoplay.h"

namespace headless {

namespace {
constexpr int64_t kDragFrames = 15; // a quarter second of movement
constexpr int64_t kPauseFrames = 12;
} // namespace

void Autoplay::Plan(sp::Engine& e, InputScript& script, int64_t frame) {
    if (frame < busyUntil_) return;
    sp::Camera* cam = e.mainCamera();
    if (!cam) return;
    sp::SceneObject* item = nullptr;
    sp::Vec3 goal;
    e.ForEachObject([&](sp::SceneObject& o) {
        if (item || !o.activeInHierarchy() || o.destroyed()) return;
        for (auto& c : o.components()) {
            auto* t = dynamic_cast<sp::AutoplayTarget*>(c.get());
            if (t && c->isActiveAndEnabled() && t->AutoplayGoal(goal)) {
                item = &o;
                return;
            }
        }
    });
    if (!item) return;
    sp::Vec3 from = cam->WorldToScreenPoint(item->transform.position());
    sp::Vec3 to = cam->WorldToScreenPoint(goal);
    script.AddDrag(frame, {from.x, from.y}, {to.x, to.y}, kDragFrames);
    busyUntil_ = frame + kDragFrames + 2 + kPauseFrames;
}

} // namespace headless
