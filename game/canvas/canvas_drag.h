// The canvas members of the drag family: items that are UI elements on the
// screen-space canvas, placed in logical pixels of the 1920 x 1080 safe area.
//
//   CanvasDrag        the input adapter: the scene data binds the item's
//                     CanvasPointerEvents, `onDown` to GrabObject, `onDrag`
//                     to DragObject and `onUp` to DropObject. The element that takes a press keeps it
//                     to the lift and only the first finger drives one (the
//                     platform's canvas pointer), so one finger moves one item.
//                     A drag puts the item's pivot on the pointer, no grab
//                     offset; the release is judged by the handler. A press
//                     or a drag stops a slide home: a picture caught on its
//                     way home stays under the finger.
//   SlideHomeOnCanvas the slide home, a fixed number of pixels per frame.
//   DropRule::Distance(r) the drop rule: straight-line distance strictly below
//                     r canvas pixels (drag_family.h).
//   SlotDealer, RollOutDealer  the dealers, shared with the sprite world
//                     (game/sorting/slot_dealer.h, roll_out_dealer.h).
//
// How to add a canvas game
// ------------------------
// Item (e.g. DragableObjectMultiple): derive from CanvasItem<N> (or
// CanvasItem<N, step> for a slide home of another whole number of pixels a
// frame; canvas_item.h), which finds the containers by tag on creation, keeps
// the home on start (`initalPos`), slides home from Update, offers the
// autoplay drag and sends a cancelled touch home quietly. The item
//   - takes its container number from the dealer (TakeDropNumber) and names
//     it in OwnContainer;
//   - implements DragReleased: CorrectRelease(kFeedback, radius) judges the
//     release at its own container (CanvasPlace of the item against the
//     container's under DropRule::Distance; the radius from the controller's
//     list through CanvasRadius) and plays a wrong drop itself; on a correct
//     one the item plays PlayCorrectDrop(kFeedback, Dropped(k), steps), with
//     a `kFeedback` of CanvasFeedback(cheer) (sounds as the clip, no snap, no
//     effects, no hint, no head shake);
//   - registers with RegisterCanvasDrag(b) (GrabObject / DragObject /
//     DropObject / CancelObject) and RegisterDropNeeds(b, kFeedback, kContainers).
// Its template: a UIRect, a UIImage (raycastTarget on), CanvasPointerEvents
// whose onDown / onDrag / onUp / onCancel name the template's own root object
// (GrabObject / DragObject / DropObject / CancelObject), and the item.
// Controller: derive from SlotDealer with DealtPicture::CanvasImage, supply
// ItemInOrder, Dealing (CanvasDealing()) and GameComplete; register with
// RegisterSlotDealer(b, DealtPicture::CanvasImage).
#pragma once

#include "game/sorting/drag_family.h"
#include "platform/core/autoplay.h"
#include "platform/ui/ui.h"

#include <string>
#include <vector>

namespace game {

/// The canvas place of an object: its pivot in canvas pixels, depth 0.
sp::Vec3 CanvasPlace(const sp::SceneObject& o);
inline sp::Vec3 CanvasPlace(const sp::Component& c) {
    return CanvasPlace(c.gameObject());
}

/// Container k's drop radius in canvas pixels from a controller's authored
/// list (entry k-1); 0, which no release is inside, when the list has none.
float CanvasRadius(const std::vector<int>& radiusPixels, int k);

/// Moves a canvas item towards `home` by at most `slideStepPerFrame` canvas
/// pixels; clears `sliding` on arrival.
void SlideHomeOnCanvas(sp::SceneObject& item, sp::Vec3 home, bool& sliding, float slideStepPerFrame);

/// The feedback of the canvas items: sounds 0 and 1 replace the sound
/// player's clip; no snap, effects, hint or head shake; the cheer as given.
constexpr DropFeedback CanvasFeedback(bool cheer) {
    return {.soundCall = SoundCall::Clip,
            .correctSounds = {0, kNoSound},
            .wrongSound = 1,
            .cloneEffects = false,
            .cheer = cheer,
            .headShake = false,
            .snap = false,
            .hint = false};
}

/// The canvas pointer drag of an item.
class CanvasDrag {
  public:
    virtual ~CanvasDrag() = default;

    /// The press on the item: a slide home stops there, so a picture caught
    /// on its way home stays under the finger and is judged where it is let go.
    void GrabObject() { StopSliding(); }
    /// Every pointer movement while the item is pressed: its pivot to the
    /// pointer (a slide home stops, as at the press).
    void DragObject();
    /// The release of the item.
    void DropObject() { DragReleased(DragSource::Pointer); }
    /// The system cancelled the touch: no judgement, the item slides home quietly.
    void CancelObject() { DragCancelled(); }

  protected:
    /// The component whose object the drag moves.
    virtual sp::Component& DraggedItem() = 0;
    /// Stops the item's slide home.
    virtual void StopSliding() = 0;
    virtual void DragReleased(DragSource source) = 0;
    virtual void DragCancelled() = 0;
};

/// An autoplayer's drag for a canvas item at rest: from its pivot to `target`'s.
bool CanvasAutoplayDrag(const sp::Component& item, const sp::SceneObject* target, bool sliding,
                        sp::Vec2& from, sp::Vec2& to, std::string& piece);

/// Registers GrabObject, DragObject, DropObject and CancelObject, the calls the item's CanvasPointerEvents
/// make.
template <class T> void RegisterCanvasDrag(sp::TypeBuilder<T>& b) {
    b.Op("GrabObject", [](T& t) { t.GrabObject(); })
        .Op("DragObject", [](T& t) { t.DragObject(); })
        .Op("DropObject", [](T& t) { t.DropObject(); })
        .Op("CancelObject", [](T& t) { t.CancelObject(); });
}

} // namespace game
