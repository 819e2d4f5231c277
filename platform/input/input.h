// Input as the simulation sees it: touches, the pointer and keys, in logical
// pixels of the 1920 x 1080 screen (origin top-left, y down).
//
// Shells feed raw finger events (a mouse is one finger, id 0); the engine
// turns them into per-frame touches with phases and derives the pointer from
// the first touch, so a press is never delivered twice. With multi-touch off
// only the first finger down is tracked until it lifts.
#pragma once

#include "platform/core/math.h"

#include <string>
#include <vector>

namespace sp {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;      ///< logical pixels
    Vec2 startPosition; ///< where the finger came down
};

/// A raw event from a shell or an input script.
struct FingerEvent {
    enum Kind { Down, Move, Up, Cancel } kind = Down;
    int id = 0;
    Vec2 position;
};

/// What arrived between two ticks.
struct InputFrame {
    std::vector<FingerEvent> fingers;
    std::vector<std::string> keys; ///< key names pressed, lower case ("g", "h", "f11")
};

class Input {
  public:
    /// Folds the frame's raw events into this frame's touches.
    void BeginFrame(const InputFrame& frame);

    int touchCount() const { return int(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_[size_t(i)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool GetKeyDown(const std::string& key) const;

    bool multiTouchEnabled = true;

    // Pointer derived from the first tracked touch.
    bool pointerDown() const { return pointerDown_; }
    bool pointerUp() const { return pointerUp_; }
    bool pointerHeld() const { return pointerHeld_; }
    Vec2 pointerPosition() const { return pointerPos_; }

  private:
    struct Finger {
        int id;
        Vec2 pos, start;
        bool moved;
    };
    std::vector<Finger> live_;
    std::vector<FingerEvent> deferred_; // events of a finger that came down this frame
    std::vector<Touch> touches_;
    std::vector<std::string> keys_;
    int primaryId_ = -1;
    bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
    Vec2 pointerPos_;
};

} // namespace sp
