// The sprite world's inputs of the drag family (drag_family.h says what an
// input is; the canvas pointer's is in game/canvas/canvas_drag.h).
//
//   GestureDrag: a pan gesture of the gesture service bound to the item:
//     registered on enable, removed on disable, start-or-reset on every state
//     change (a pan that did not begin on the item is reset), `DragScale` and
//     `BringToFront` while dragged, the depth `panZ` of the grab, and the
//     events DragStarted / DragUpdated / DragEnded. A lift is a release; a
//     touch the system cancelled is a cancelled release.
//   PointerDrag: pointer press / drag / release on the item's collider (only
//     when `usingComputer`, and not while `locked`), and optionally raw touch 0
//     whenever the point query at its world point returns the item's own
//     collider; the grab offset `deltaX` / `deltaY` (the point less the
//     item's place), `mousePos`. The picture moves in the plane of depth 0.
#pragma once

#include "game/shared/drag_item.h"
#include "game/shared/game_event.h"
#include "game/sorting/drag_common.h"
#include "platform/render/sprite.h"

#include <memory>
#include <vector>

namespace game {

/// A pan gesture on the item. The handler calls EnableGesture / DisableGesture
/// from its OnEnable / OnDisable.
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
    GameEvent DragStarted, DragUpdated, DragEnded;

    sp::PanGesture* PanGesture() const { return panGesture.get(); }

  protected:
    /// The finger down on the item grabs it before the scale change; the lift
    /// (or the system taking the touch: cancelled) releases it after the scale
    /// and drawing order are given back and DragEnded is raised.
    void EnableGesture(sp::Component& self, DragItem& item);
    void DisableGesture();
    /// Idle and not being dragged, so an autoplayer may pick the item up.
    bool GestureIdle(bool sliding) const { return !sliding && panGesture && !panGesture->tracking(); }

  private:
    void PanGestureUpdated(sp::PanGesture& g);
    sp::Component* self_ = nullptr;
    DragItem* item_ = nullptr;
};

/// Pointer callbacks and touch 0 on the item's collider. The handler forwards
/// OnMouseDown / OnMouseDrag / OnMouseUp and may call ReadTouch from its Update.
class PointerDrag {
  public:
    virtual ~PointerDrag() = default;

    float deltaX = 0, deltaY = 0;
    sp::Vec2 mousePos{};
    bool usingComputer = false;
    bool locked = false;

  protected:
    void PointerDown(DragItem& item);
    void PointerMoved(DragItem& item);
    void PointerUp(DragItem& item);
    /// Touch 0 of the raw touches, read each frame while not `locked`; a
    /// stationary or cancelled touch does nothing.
    void ReadTouch(DragItem& item);

  private:
    static bool TouchOnItem(const DragItem& item, sp::Vec2 screen, sp::Vec3& world);
    /// The item grabbed at world point `w`: the offset taken in x and y.
    void Grab(DragItem& item, DragSource source, sp::Vec3 w);
    /// One lift is judged once: where the pointer follows touch 0, the pointer's
    /// release and the touch's end are the same lift.
    void Release(DragItem& item, DragSource source);
    int64_t releasedFrame_ = -1;
};

} // namespace game
