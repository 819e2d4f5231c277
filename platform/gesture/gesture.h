// The touch-gesture service: one-finger pan gestures bound to scene objects.
//
// A pan tracks one touch. It begins once the finger has moved
// `thresholdMillimetres` from where it came down (or at once when the finger
// comes down, with `beginsOnTouchDown`: tap handlers), then reports Executing
// on every move and Ended when the finger lifts; each state change calls
// `StateUpdated`. A handler calls StartOrResetGesture first on every state
// change: it hands back the camera that sees the touch and, when the gesture
// has just begun on a touch that did not come down on the object, resets the
// gesture so that touch is ignored until it lifts.
//
// What a picture under the finger needs from it:
// - Began reports the point where the finger came down, and the movement that
//   made the pan begin follows at once as Executing: a handler that keeps its
//   grab offset from Began loses none of the finger's way.
// - The finger's last position is reported (Executing) before Ended, also
//   when the lift came in the same frame as the last move: a flick is judged
//   where the finger left the glass.
// - A finger that lifts before the threshold is a tap: a drag pan reports
//   nothing at all.
// - A cancelled touch (the system took it) ends with `Canceled()` and no
//   last move, so the handler can put its picture back quietly.
#pragma once

#include "platform/core/math.h"

#include <functional>
#include <memory>
#include <vector>

namespace sp {

class Camera;
class Input;
class SceneObject;
class SpriteRenderer;

enum class GestureState { Possible, Began, Executing, Ended };

/// How StartOrResetGesture decides that a gesture may start.
enum class GestureLevel { RequireOverObject, Anywhere };

class PanGesture {
  public:
    std::function<void(PanGesture&)> StateUpdated;
    /// How far the finger moves before a drag begins (about 2 mm: a slip of a
    /// tapping finger is no drag).
    float thresholdMillimetres = 2.0f;
    /// Begins when the finger comes down, so a tap without movement still ends.
    bool beginsOnTouchDown = false;

    GestureState State() const { return state_; }
    float FocusX() const { return focus_.x; }
    float FocusY() const { return focus_.y; }
    Vec2 StartFocus() const { return start_; }
    /// Abandons the current touch; it is ignored until it lifts.
    void Reset();
    bool tracking() const { return touchId_ >= 0; }
    /// With Ended: the touch was cancelled (the window lost it), not lifted.
    bool Canceled() const { return canceled_; }

  private:
    friend class GestureService;
    GestureState state_ = GestureState::Possible;
    int touchId_ = -1;
    int ignoredTouch_ = -1;
    bool canceled_ = false;
    Vec2 start_, focus_;
    Camera* camera_ = nullptr;
};

class GestureService {
  public:
    void AddGesture(const std::shared_ptr<PanGesture>& g);
    void RemoveGesture(const std::shared_ptr<PanGesture>& g);
    size_t gestureCount() const { return gestures_.size(); }
    /// Gestures whose owners still live (expired entries are dropped at the next update).
    size_t liveGestureCount() const {
        size_t n = 0;
        for (auto& w : gestures_)
            n += w.expired() ? 0 : 1;
        return n;
    }

    /// See the header comment. `bringToFront` raises `renderer`'s drawing order to 1000.
    Camera* StartOrResetGesture(PanGesture& g, bool bringToFront, const std::vector<Camera*>& cams,
                                SceneObject& obj, SpriteRenderer* renderer, GestureLevel level);

    /// Feeds this frame's touches to every gesture (engine step).
    void Update(const Input& input);

  private:
    /// The tracked finger of `g` is at `position`: begins the pan past the
    /// threshold, or reports the move.
    static void MoveTo(PanGesture& g, Vec2 position, float pixelsPerMillimetre);
    std::vector<std::weak_ptr<PanGesture>> gestures_;
};

} // namespace sp
