// The gesture mechanism that every tap handler of the navigation shares.
//
// A tap handler owns one pan gesture of the gesture service, bound to its own
// scene object, that begins as soon as a finger comes down. A touch that does
// not come down on the object (as seen through `cam`) is dropped by the
// service's start-or-reset step, so sliding onto the object later does nothing;
// a touch that came down on the object runs the handler's end action when the
// finger lifts, wherever that is.
//
// With `BringToFront` the touched object's sprite is drawn at order 1000 while
// it is touched, and goes back to the order it had before the touch when the
// finger lifts (a tapped button does not stay above everything else).
#pragma once

#include "game/shared/game_event.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/gesture/gesture.h"
#include "platform/render/sprite.h"

#include <memory>
#include <vector>

namespace game {

class TapHandler : public sp::Component {
  public:
    /// The cameras a touch is tested through; the main camera when none is authored.
    std::vector<sp::Ref<sp::Camera>> cam;
    /// The drawable whose drawing order was raised for the touch under way.
    sp::Ref<sp::SpriteRenderer> spriteRenderer;
    /// Its drawing order from before the touch.
    int startSortOrder = 0;
    bool BringToFront = false;
    /// Raised when the gesture begins, moves and ends (ended before the end action).
    GameEvent DragStarted, DragUpdated, DragEnded;

    sp::PanGesture* PanGesture() const { return panGesture_.get(); }
    /// What a tap on the object does, for a switch or a key that chose it:
    /// the end action, as after a tap lifted over the object.
    void Press();

    void OnEnable() override;
    void OnDisable() override;

  protected:
    /// What the handler does when the finger that touched its object lifts.
    virtual void EndAction() = 0;
    /// Was the touch that just ended a tap: lifted over the object (its
    /// collider's own area, as seen through `cam`) and never further from
    /// where it came down than the threshold at which a pan becomes a drag?
    bool EndedAsTap();

  private:
    void PanGestureUpdated(sp::PanGesture& g);
    std::vector<sp::Camera*> LiveCameras();
    std::shared_ptr<sp::PanGesture> panGesture_;
    float farthestPixels_ = 0; ///< how far the touch under way went from where it came down
    bool pressed_ = false;     ///< the end action runs for a switch or a key (Press)
};

/// Registers the fields every tap handler has, on `b`.
template <class T> sp::TypeBuilder<T>& TapHandlerFields(sp::TypeBuilder<T>& b) {
    return b.Field("BringToFront", &T::BringToFront);
}

} // namespace game
