// The canvas members of the drag family: items that are UI elements on the
// screen-space canvas, placed in logical pixels of the 1920 x 1080 safe area.
// The element that takes a press keeps it to the lift and only the first
// finger drives one (the platform's canvas pointer), so one finger moves one
// item. A canvas item keeps no grab offset: a drag puts its pivot on the point.
//
// A canvas game is added as a sprite game (game/sorting/drag_family.h): its
// item over DragPicture<kind, controller, CanvasPointerDrag, DragSpace::Canvas,
// N, slide>, its controller a SlotDealer with DealtPicture::CanvasImage
// (Dealing: CanvasDealing()). Its template: a UIRect, a UIImage (raycastTarget
// on), CanvasPointerEvents whose onDown / onDrag / onUp / onCancel name the
// template's own root object (GrabObject / DragObject / DropObject /
// CancelObject), and the item.
#pragma once

#include "game/sorting/drag_family.h"
#include "platform/core/autoplay.h"
#include "platform/ui/ui.h"

#include <string>
#include <vector>

namespace game {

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

/// An autoplayer's drag for a canvas item at rest: from its pivot to `target`'s.
bool CanvasAutoplayDrag(const sp::Component& item, const sp::SceneObject* target, bool sliding,
                        sp::Vec2& from, sp::Vec2& to, std::string& piece);

/// The canvas pointer drag: registers GrabObject, DragObject, DropObject and
/// CancelObject, the calls the item's CanvasPointerEvents make, as the item's
/// Grabbed and Moved at the pointer and its Released (cancelled for CancelObject).
template <class T> void RegisterCanvasDrag(sp::TypeBuilder<T>& b) {
    // The press only stops a slide home; the hold begins with the drag, so a
    // press that lifts without one (a tap) leaves the picture free.
    b.Op("GrabObject", [](T& t) { t.enableTransform = false; })
        .Op("DragObject",
            [](T& t) {
                if (!t.Held()) t.Grabbed(DragSource::Pointer, CanvasPointer());
                t.Moved(CanvasPointer());
            })
        .Op("DropObject", [](T& t) { t.Released(DragSource::Pointer, false); })
        .Op("CancelObject", [](T& t) { t.Released(DragSource::Pointer, true); });
}

} // namespace game
