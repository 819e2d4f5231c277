// Input adapters of the drag family; see drag_input.h.
#include "game/sorting/drag_input.h"

namespace game {

// ---- GestureDrag ----------------------------------------------------------------------

void GestureDrag::EnableGesture(sp::Component& self, DragItem& item) {
    // Both are kept as plain pointers that PanGestureUpdated dereferences unchecked, so this must
    // run before a gesture event arrives, and the component and item must outlive the
    // registration.
    self_ = &self;
    item_ = &item;
    DefaultCameras(cam);
    panGesture = std::make_shared<sp::PanGesture>();
    panGesture->StateUpdated = [this](sp::PanGesture& g) { PanGestureUpdated(g); };
    auto* r = self.GetComponent<sp::SpriteRenderer>();
    // Without a SpriteRenderer the reference stays empty; the gesture still works and the sorting
    // order is left alone.
    spriteRenderer = r ? r->ref<sp::SpriteRenderer>() : sp::Ref<sp::SpriteRenderer>();
    sp::engine().gestures().AddGesture(panGesture);
}

void GestureDrag::DisableGesture() {
    // The existence check covers teardown, when the gesture service may already be gone.
    if (sp::engine().gesturesExist()) sp::engine().gestures().RemoveGesture(panGesture);
}

void GestureDrag::PanGestureUpdated(sp::PanGesture& g) {
    sp::Component& self = *self_;
    sp::Transform& t = self.transform();
    // Runs on every state change, before the switch, because its camera converts the finger's
    // screen point in the cases below.
    sp::Camera* camera = sp::engine().gestures().StartOrResetGesture(
        g, BringToFront, cam, self.gameObject(), spriteRenderer.get(), sp::GestureLevel::RequireOverObject);
    // The finger's world point at the grab's depth.
    auto fingerAt = [&] { return camera->ScreenToWorldPoint({g.FocusX(), g.FocusY(), panZ}); };
    switch (g.State()) {
    case sp::GestureState::Began:
        // Must come before fingerAt(), which reads panZ; otherwise the grab point would use the
        // depth of an earlier drag.
        panZ = camera->WorldToScreenPoint(t.position()).z;
        item_->Grabbed(DragSource::Gesture, fingerAt());
        t.localScale = t.localScale * DragScale;
        DragStarted.Raise();
        break;
    case sp::GestureState::Executing:
        if (camera) item_->Moved(fingerAt());
        DragUpdated.Raise();
        break;
    case sp::GestureState::Ended:
        // Undoes the multiplication made at Began: a scale of 2 with DragScale 1.1 becomes 2.2,
        // then 2 again. DragScale must be nonzero and stay unchanged during a drag.
        t.localScale = t.localScale / DragScale;
        if (spriteRenderer && BringToFront) spriteRenderer->sortingOrder = startSortOrder;
        // Listeners run before Released, so an item that drops its hold there still counts as held
        // for them.
        DragEnded.Raise();
        item_->Released(DragSource::Gesture, g.Canceled());
        break;
    default:
        break;
    }
}

// ---- PointerDrag ----------------------------------------------------------------------

bool PointerDrag::TouchOnItem(const DragItem& item, sp::Vec2 screen, sp::Vec3& world) {
    // `world` is written even when the answer is false. The hit is compared by object identity, so
    // another object's collider returned for that point means no.
    world = ScreenToWorld(screen);
    sp::BoxCollider2D* hit = sp::engine().OverlapPoint({world.x, world.y});
    return hit && &hit->gameObject() == &item.Picture();
}

void PointerDrag::Grab(DragItem& item, DragSource source, sp::Vec3 w) {
    const sp::Vec3 place = item.ItemPlace();
    // A press at (5, 3) on an item at (4, 1) gives the offset (1, 2). Item receives the raw point,
    // not this offset.
    deltaX = w.x - place.x;
    deltaY = w.y - place.y;
    // Grabbed at the item's own depth, followed at depth 0: the picture moves in that plane.
    item.Grabbed(source, {w.x, w.y, place.z});
}

void PointerDrag::PointerDown(DragItem& item) {
    if (!usingComputer || locked) return;
    sp::Vec3 w = ScreenToWorld(sp::engine().input().pointerPosition());
    mousePos = {w.x, w.y};
    Grab(item, DragSource::Pointer, w);
}

void PointerDrag::PointerMoved(DragItem& item) {
    if (!usingComputer || locked) return;
    sp::Vec3 w = ScreenToWorld(sp::engine().input().pointerPosition());
    mousePos = {w.x, w.y};
    item.Moved({w.x, w.y, 0});
}

void PointerDrag::Release(DragItem& item, DragSource source) {
    if (releasedFrame_ == sp::engine().frame()) return;
    // Recorded before the item is told, so a second release in the same frame, even one raised
    // from within Released, is dropped.
    releasedFrame_ = sp::engine().frame();
    item.Released(source, false);
}

void PointerDrag::PointerUp(DragItem& item) {
    // `locked` is not tested here, unlike press and move, so an item locked during a drag still
    // gets its release.
    if (!usingComputer) return;
    Release(item, DragSource::Pointer);
}

void PointerDrag::ReadTouch(DragItem& item) {
    if (locked) return;
    const sp::Input& in = sp::engine().input();
    // Must precede GetTouch(0), which needs at least one touch.
    if (in.touchCount() == 0) return;
    const sp::Touch& touch = in.GetTouch(0);
    sp::Vec3 w;
    switch (touch.phase) {
    case sp::TouchPhase::Began:
        if (TouchOnItem(item, touch.position, w)) Grab(item, DragSource::Touch, w);
        break;
    case sp::TouchPhase::Moved:
        if (TouchOnItem(item, touch.position, w)) item.Moved({w.x, w.y, 0});
        break;
    case sp::TouchPhase::Ended:
        if (TouchOnItem(item, touch.position, w)) Release(item, DragSource::Touch);
        break;
    default:
        break;
    }
}

} // namespace game
