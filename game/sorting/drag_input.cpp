// Input adapters of the drag family; see drag_input.h.
#include "game/sorting/drag_input.h"

namespace game {

// ---- GestureDrag ----------------------------------------------------------------------

void GestureDrag::EnableGesture(sp::Component& self) {
    self_ = &self;
    DefaultCameras(cam);
    panGesture = std::make_shared<sp::PanGesture>();
    panGesture->StateUpdated = [this](sp::PanGesture& g) { PanGestureUpdated(g); };
    auto* r = self.GetComponent<sp::SpriteRenderer>();
    spriteRenderer = r ? r->ref<sp::SpriteRenderer>() : sp::Ref<sp::SpriteRenderer>();
    sp::engine().gestures().AddGesture(panGesture);
}

void GestureDrag::DisableGesture() {
    if (sp::engine().gesturesExist()) sp::engine().gestures().RemoveGesture(panGesture);
}

void GestureDrag::PanGestureUpdated(sp::PanGesture& g) {
    sp::Component& self = *self_;
    sp::Transform& t = self.transform();
    sp::Camera* camera = sp::engine().gestures().StartOrResetGesture(
        g, BringToFront, cam, self.gameObject(), spriteRenderer.get(), sp::GestureLevel::RequireOverObject);
    switch (g.State()) {
    case sp::GestureState::Began: {
        DragBegan();
        t.localScale = t.localScale * DragScale;
        PanDrag drag;
        drag.Begin(t, *camera, g);
        panZ = drag.panZ;
        panOffset = drag.panOffset;
        DragStarted.Raise();
        break;
    }
    case sp::GestureState::Executing:
        if (camera) PanDrag{panZ, panOffset}.Move(t, *camera, g);
        DragUpdated.Raise();
        break;
    case sp::GestureState::Ended:
        t.localScale = t.localScale / DragScale;
        if (spriteRenderer && BringToFront) spriteRenderer->sortingOrder = startSortOrder;
        DragEnded.Raise();
        if (g.Canceled())
            DragCancelled();
        else
            DragReleased(DragSource::Gesture);
        break;
    default:
        break;
    }
}

// ---- PointerDrag ----------------------------------------------------------------------

bool PointerDrag::TouchOnItem(const sp::Component& self, sp::Vec2 screen, sp::Vec3& world) {
    world = ScreenToWorld(screen);
    sp::BoxCollider2D* hit = sp::engine().OverlapPoint({world.x, world.y});
    return hit && &hit->gameObject() == &self.gameObject();
}

void PointerDrag::PointerDown(sp::Component& self) {
    if (!usingComputer || locked) return;
    sp::Vec3 w = ScreenToWorld(sp::engine().input().pointerPosition());
    mousePos = {w.x, w.y};
    deltaX = w.x - self.transform().position().x;
    deltaY = w.y - self.transform().position().y;
    DragGrabbed();
}

void PointerDrag::PointerMoved(sp::Component& self) {
    if (!usingComputer || locked) return;
    sp::Vec3 w = ScreenToWorld(sp::engine().input().pointerPosition());
    mousePos = {w.x, w.y};
    self.transform().SetPosition({w.x - deltaX, w.y - deltaY, 0});
}

void PointerDrag::Release(DragSource source) {
    if (releasedFrame_ == sp::engine().frame()) return;
    releasedFrame_ = sp::engine().frame();
    DragReleased(source);
}

void PointerDrag::PointerUp(sp::Component&) {
    if (!usingComputer) return;
    Release(DragSource::Pointer);
}

void PointerDrag::ReadTouch(sp::Component& self) {
    if (locked) return;
    const sp::Input& in = sp::engine().input();
    if (in.touchCount() == 0) return;
    const sp::Touch& touch = in.GetTouch(0);
    sp::Vec3 w;
    switch (touch.phase) {
    case sp::TouchPhase::Began:
        if (TouchOnItem(self, touch.position, w)) {
            deltaX = w.x - self.transform().position().x;
            deltaY = w.y - self.transform().position().y;
            DragGrabbed();
        }
        break;
    case sp::TouchPhase::Moved:
        if (TouchOnItem(self, touch.position, w))
            self.transform().SetPosition({w.x - deltaX, w.y - deltaY, 0});
        break;
    case sp::TouchPhase::Ended:
        if (TouchOnItem(self, touch.position, w)) Release(DragSource::Touch);
        break;
    default:
        break;
    }
}

} // namespace game
