// Input adapters of the drag family. A handler inherits one and is told when
// its item is grabbed and released; the adapter owns its input's bookkeeping
// and the fields that go with it, under the names the handlers use.
//
//   GestureDrag: a pan gesture of the gesture service bound to the item:
//     registered on enable, removed on disable, start-or-reset on every state
//     change (a pan that did not begin on the item is reset), `DragScale` and
//     `BringToFront` while dragged, the grab offset `panZ` / `panOffset`, and
//     the events DragStarted / DragUpdated / DragEnded. A lift is a release; a
//     touch the system cancelled is no drop at all.
//   PointerDrag: pointer press / drag / release on the item's collider (only
//     when `usingComputer`, and not while `locked`), and optionally raw touch 0
//     whenever the point query at its world point returns the item's own
//     collider; the grab offset `deltaX` / `deltaY`, `mousePos`.
//
// The canvas games' pointer drag on a UI element is CanvasDrag (game/canvas/canvas_drag.h).
#pragma once

#include "game/shared/game_event.h"
#include "game/sorting/drag_common.h"
#include "platform/render/sprite.h"

#include <memory>
#include <vector>

namespace game {

/// Where a release came from: handlers whose tolerance depends on it look here.
enum class DragSource { Gesture, Pointer, Touch };

/// A pan gesture on the item. The handler calls EnableGesture / DisableGesture
/// from its OnEnable / OnDisable and implements the two hooks.
class GestureDrag {
  public:
    virtual ~GestureDrag() = default;

    std::vector<sp::Camera*> cam;
    std::shared_ptr<sp::PanGesture> panGesture;
    sp::Ref<sp::SpriteRenderer> spriteRenderer;
    int startSortOrder = 0;
    bool BringToFront = true;
    float DragScale = 1.1f;
    float panZ = 0;
    sp::Vec3 panOffset{};
    GameEvent DragStarted, DragUpdated, DragEnded;

    sp::PanGesture* PanGesture() const { return panGesture.get(); }

  protected:
    /// The finger went down on the item: before the scale change and the grab offset.
    virtual void DragBegan() {}
    /// The finger was lifted: after the scale and drawing order are given back and DragEnded is raised.
    virtual void DragReleased(DragSource source) = 0;
    /// The system took the touch (a call, the page lost the focus): no drop is
    /// judged; the handler puts its item back quietly (PlayCancelledDrop).
    virtual void DragCancelled() = 0;

    void EnableGesture(sp::Component& self);
    void DisableGesture();
    /// Idle and not being dragged, so an autoplayer may pick the item up.
    bool GestureIdle(bool sliding) const { return !sliding && panGesture && !panGesture->tracking(); }

  private:
    void PanGestureUpdated(sp::PanGesture& g);
    sp::Component* self_ = nullptr;
};

/// Pointer callbacks and (with `readsTouch`) touch 0 on the item's collider.
/// The handler forwards OnMouseDown / OnMouseDrag / OnMouseUp and calls
/// ReadTouch from its Update.
class PointerDrag {
  public:
    virtual ~PointerDrag() = default;

    float deltaX = 0, deltaY = 0;
    sp::Vec2 mousePos{};
    bool usingComputer = false;
    bool locked = false;

  protected:
    virtual void DragReleased(DragSource source) = 0;
    /// The pointer pressed the item, or touch 0 came down on it.
    virtual void DragGrabbed() {}

    void PointerDown(sp::Component& self);
    void PointerMoved(sp::Component& self);
    void PointerUp(sp::Component& self);
    /// Touch 0 of the raw touches, read each frame while not `locked`; a
    /// stationary or cancelled touch does nothing.
    void ReadTouch(sp::Component& self);

  private:
    static bool TouchOnItem(const sp::Component& self, sp::Vec2 screen, sp::Vec3& world);
    /// One lift is judged once: where the pointer follows touch 0, the pointer's
    /// release and the touch's end are the same lift.
    void Release(DragSource source);
    int64_t releasedFrame_ = -1;
};

} // namespace game
