#include "app/headless/runner.h"

#include "platform/camera/camera.h"
#include "platform/core/autoplay.h"

namespace headless {

namespace {
constexpr int64_t kDragFrames = 15; // a quarter second of movement
constexpr int64_t kPauseFrames = 12;
// Tap, then tap: the second tap a tenth of a second after the first, then
// the carry's glide (a quarter second) before the picture is judged.
constexpr int64_t kTapGapFrames = 6;
constexpr int64_t kGlideFrames = 15;

/// The first active component of kind T, in hierarchy order, for which `ask` says yes.
template <class T, class Ask> bool FirstReady(sp::Engine& e, Ask ask) {
    bool found = false;
    e.ForEachObject([&](sp::SceneObject& o) {
        // The walk over the objects cannot be cut short from here, so once a match is found the
        // remaining objects are passed over.
        if (found || !o.activeInHierarchy() || o.destroyed()) return;
        for (auto& c : o.components()) {
            auto* t = dynamic_cast<T*>(c.get());
            if (t && c->isActiveAndEnabled() && ask(o, *t)) {
                found = true;
                return;
            }
        }
    });
    return found;
}
} // namespace

void Autoplay::Plan(sp::Engine& e, InputScript& script, int64_t frame) {
    if (frame < busyUntil_) return;
    sp::Camera* cam = e.mainCamera();
    if (!cam) return;
    sp::Vec2 from, to;
    sp::Vec3 goal;
    const bool worldItem =
        FirstReady<sp::AutoplayTarget>(e, [&](sp::SceneObject& item, sp::AutoplayTarget& t) {
            if (!t.AutoplayGoal(goal)) return false;
            sp::Vec3 a = cam->WorldToScreenPoint(item.transform.position()),
                     b = cam->WorldToScreenPoint(goal);
            from = {a.x, a.y};
            to = {b.x, b.y};
            return true;
        });
    // Canvas games name their drag in logical pixels themselves.
    const bool canvasPiece = worldItem || FirstReady<sp::AutoplayCanvasTarget>(
                                              e, [&](sp::SceneObject&, sp::AutoplayCanvasTarget& t) {
                                                  std::string piece;
                                                  return t.AutoplayCanvasDrag(from, to, piece);
                                              });
    if (!worldItem && !canvasPiece) return;
    if (taps_) {
        script.AddTap(frame, from);
        script.AddTap(frame + kTapGapFrames, to);
        busyUntil_ = frame + kTapGapFrames + 2 + kGlideFrames + kPauseFrames;
        return;
    }
    script.AddDrag(frame, from, to, kDragFrames);
    busyUntil_ = frame + kDragFrames + 2 + kPauseFrames;
}

} // namespace headless
