// The tween service: moves a scene object's world y coordinate to a value with
// an easing curve, after an optional start delay, once or back and forth.
//
//   sp::engine().tweens().MoveY(object, 67, {.ease = sp::Ease::OutCubic, .delay = 0.1f});
//
// - Time is counted in whole ticks of 1/60 s. A move asked for on frame f with
//   a delay of d seconds leaves the object alone up to frame f + round(d * 60) - 1
//   and takes its first step on frame f + round(d * 60) (with no delay: on
//   frame f itself, in the engine's tween step). The start value is the y the
//   object has when the move starts, after the delay.
// - A move lasts `duration` seconds (kDefaultDuration when none is given) and
//   ends exactly on the value asked for. A looping move goes there and back for
//   ever, until it is killed or its object is destroyed.
// - Only y is written: x and z stay exactly as they are (when the object or
//   one of its parents is rotated, its local x and z must change with y and do).
// - One move per object: a new MoveY on an object replaces the one it had.
// - A move ends with its object; an inactive object moves all the same.
// Not offered: x, z, scale, rotation or colour tweens; callbacks on completion.
#pragma once

#include "platform/core/object.h"

#include <cstdint>
#include <vector>

namespace sp {

/// Easing curves, each from 0 at the start to 1 at the end.
enum class Ease { Linear, OutCubic, InOutSine };

class Tweens {
  public:
    /// Duration of a move when the caller gives none, in seconds.
    static constexpr float kDefaultDuration = 1.0f;

    struct Options {
        float duration = kDefaultDuration; ///< seconds; 0 or less moves in one tick
        Ease ease = Ease::OutCubic;
        float delay = 0;   ///< seconds before the move starts
        bool loop = false; ///< back and forth for ever
    };

    /// Moves `target`'s world y to `y`; x and z stay untouched.
    void MoveY(SceneObject& target, float y, Options options);
    void MoveY(SceneObject& target, float y) { MoveY(target, y, Options{}); }
    /// Stops the object's move where it is.
    void Kill(SceneObject& target);
    /// Is the object moving, or waiting to move?
    bool IsTweening(const SceneObject& target) const;
    /// Moves still running or waiting.
    size_t active() const;

    /// Advances all moves one tick (the engine's tween step).
    void Step();
    /// The eased fraction of curve `ease` at `f` (clamped to 0..1).
    static float Evaluate(Ease ease, float f);

  private:
    struct Item {
        Ref<SceneObject> target;
        float fromY = 0, toY = 0;
        bool started = false;
        int64_t delayTicks = 0, durationTicks = 1, elapsed = 0;
        Ease ease = Ease::OutCubic;
        bool loop = false;
    };
    std::vector<Item> items_;
};

} // namespace sp
