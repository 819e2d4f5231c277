// The one way a picture is moved: every input that moves a picture (the pan
// gesture, the pointer and touch 0 on a collider, the canvas pointer, a tap
// then a tap, a key) reaches the picture's component through DragItem's three
// calls; the item does the rest by its own rules.
//
// A point is in the item's space: world units for the sprite games and the
// shape puzzle's conveyor, canvas pixels (logical pixels of the 1920 x 1080
// safe area, depth 0) for the canvas games and the shape board.
#pragma once

#include "platform/core/engine.h"

#include <vector>

namespace game {

/// Which input moved the item. A rule that depends on it (a pointer's
/// tolerance against a touch's) treats Tap and Key as the pointer.
enum class DragSource { Gesture, Pointer, Touch, Tap, Key };

/// The units an item's points are in.
enum class DragSpace { World, Canvas };

class DragItem {
  public:
    virtual ~DragItem() = default;

    virtual DragSpace Space() const = 0;
    /// Where the picture is now, in its space (canvas: the pivot, depth 0).
    virtual sp::Vec3 ItemPlace() const = 0;
    /// It can be picked up now: active, not locked, not held by an input already.
    virtual bool Grabbable() const = 0;
    /// Picked up at `point`: the item's own grab (hint pauses, a slide home
    /// stops, the grab offset taken so the picture does not jump).
    virtual void Grabbed(DragSource source, sp::Vec3 point) = 0;
    /// The grab point moved: the picture follows, keeping the grab offset.
    virtual void Moved(sp::Vec3 point) = 0;
    /// Let go: judged where the picture is now by the item's own drop rule,
    /// with all its feedback; `cancelled` (the system took the touch): no
    /// judgement, the picture goes home quietly.
    virtual void Released(DragSource source, bool cancelled) = 0;

    /// Between Grabbed and Released.
    virtual bool Held() const = 0;
    /// The picture the item moves.
    virtual sp::SceneObject& Picture() const = 0;
    /// The containers a release of the item is judged against (a carry's
    /// targets), in container order.
    virtual std::vector<const sp::SceneObject*> DropTargets() const = 0;
    /// The size change of the picture while it is dragged, for an input that
    /// has no look of its own (1: none).
    virtual float DragLookScale() const { return 1.0f; }
};

/// A component that moves several pictures (the shape board's pieces).
class HoldsDragItems {
  public:
    virtual ~HoldsDragItems() = default;
    virtual std::vector<DragItem*> DragItems() = 0;
};

/// The canvas place of an object: its pivot in canvas pixels, depth 0.
sp::Vec3 CanvasPlace(const sp::SceneObject& o);
inline sp::Vec3 CanvasPlace(const sp::Component& c) {
    return CanvasPlace(c.gameObject());
}
/// The canvas pointer's point: its position in canvas pixels, depth 0.
sp::Vec3 CanvasPointer();

/// Every drag item of the running scene on an active object, in hierarchy
/// order: the components that are one, then those a component holds.
std::vector<DragItem*> SceneDragItems();

/// What an item keeps while it is held: by which input, and the grab offset
/// (the picture's place less the grab point).
struct DragHold {
    bool held = false;
    DragSource source = DragSource::Pointer;
    sp::Vec3 offset{};

    void Grab(DragSource s, sp::Vec3 place, sp::Vec3 point) {
        held = true;
        source = s;
        offset = place - point;
    }
    sp::Vec3 Follow(sp::Vec3 point) const { return point + offset; }
    void LetGo() { held = false; }
};

} // namespace game
