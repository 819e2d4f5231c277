// Tap, then tap: the touches the carry reads, and what a tap lands on; see carry.h.
#include "game/shared/carry.h"

#include "game/sorting/drag_family.h"
#include "platform/camera/camera.h"
#include "platform/ui/ui.h"

#include <cmath>

namespace game {

namespace {
/// How far a finger moves before a drag begins, as the gestures and the canvas measure it.
constexpr float kDragThresholdMillimetres = 2.0f;

/// A point of the screen (logical pixels) in an item's space.
sp::Vec3 InSpace(sp::Vec2 screen, DragSpace space) {
    if (space == DragSpace::Canvas) return {screen.x, screen.y, 0};
    sp::Camera* cam = sp::engine().mainCamera();
    return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}) : sp::Vec3{screen.x, screen.y, 0};
}

} // namespace

DragItem* Carry::PictureAt(sp::Vec2 screen) const {
    const sp::SceneObject* hit = nullptr;
    // Canvas pictures lie over the world.
    if (sp::UIImage* image = sp::CanvasHit(screen)) hit = &image->gameObject();
    if (sp::Camera* cam = sp::engine().mainCamera(); !hit && cam) {
        const sp::Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
        if (sp::BoxCollider2D* collider = sp::engine().OverlapPoint({w.x, w.y}))
            hit = &collider->gameObject();
    }
    if (!hit) return nullptr;
    const std::vector<DragItem*> items = SceneDragItems();
    // The hit may be a part of the picture (a canvas picture's child image).
    for (const sp::SceneObject* o = hit; o; o = o->parent())
        for (DragItem* item : items)
            if (&item->Picture() == o) return item;
    return nullptr;
}

const sp::SceneObject* Carry::ContainerAt(sp::Vec2 screen) const {
    const sp::SceneObject* best = nullptr;
    float bestDistance = 0;
    const sp::Vec3 at = InSpace(screen, space_);
    for (const DropZone& z : Zones()) {
        if (!Present(z.container)) continue;
        const sp::Vec3 centre = CentreOf(*z.container, space_);
        if (!z.rule.Accepts(at, centre)) continue;
        const float d = std::hypot(at.x - centre.x, at.y - centre.y);
        if (!best || d < bestDistance) {
            best = z.container;
            bestDistance = d;
        }
    }
    return best;
}

void Carry::Tap(sp::Vec2 screen) {
    if (Gliding()) return;
    DragItem* held = Held();
    DragItem* hit = PictureAt(screen);
    if (held && hit == held) return PutDown();
    if (hit && hit->Grabbable()) {
        Hold(*hit, DragSource::Tap);
        return;
    }
    if (!held) return;
    if (const sp::SceneObject* container = ContainerAt(screen))
        CarryTo(*container);
    else
        PutDown();
}

void Carry::ReadTouches(sp::Engine& e) {
    const sp::Input& in = e.input();
    const float threshold = kDragThresholdMillimetres * in.logicalPixelsPerMillimetre();
    for (const sp::Touch& t : in.touches()) {
        const float dx = t.position.x - t.startPosition.x, dy = t.position.y - t.startPosition.y;
        const bool slipped = dx * dx + dy * dy >= threshold * threshold;
        switch (t.phase) {
        case sp::TouchPhase::Began:
            finger_ = t.fingerId;
            dragged_ = false;
            break;
        case sp::TouchPhase::Moved:
        case sp::TouchPhase::Ended:
            if (t.fingerId != finger_) break;
            // A drag wins, also over a glide: the held picture goes down
            // before any drag sees the move, so no picture has two inputs.
            if (slipped && !dragged_) {
                dragged_ = true;
                if (Held()) PutDown();
            }
            if (t.phase == sp::TouchPhase::Ended) {
                finger_ = -1;
                if (!dragged_) Tap(t.position);
            }
            break;
        case sp::TouchPhase::Canceled:
            if (t.fingerId == finger_) finger_ = -1;
            break;
        case sp::TouchPhase::Stationary:
            break;
        }
    }
}

} // namespace game
