// The tween service: moves a scene object's y coordinate to a value over a
// duration with an easing curve, after an optional delay, once or looping.
#pragma once

#include "platform/core/object.h"

#include <cstdint>
#include <vector>

namespace sp {

enum class Ease { Linear, OutCubic, InOutSine };

class Tweens {
  public:
    /// Default duration of a move, in seconds.
    static constexpr float kDefaultDuration = 1.0f;
    struct Options {
        float duration = kDefaultDuration;
        Ease ease = Ease::OutCubic;
        float delay = 0;
        bool loop = false; ///< back and forth for ever
    };
    /// Moves `target`'s world y to `y`; x and z stay untouched.
    void MoveY(SceneObject& target, float y, Options options);
    void MoveY(SceneObject& target, float y) { MoveY(target, y, Options{}); }
    void Kill(SceneObject& target);
    size_t active() const { return items_.size(); }
    /// Advances all tweens one tick (engine step).
    void Step();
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
