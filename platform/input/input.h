// Input as the simulation sees it: touches, the pointer and keys, in logical
// pixels of the 1920 x 1080 screen (origin top-left, y down).
//
// Shells feed raw finger events (a mouse is one finger, id 0); the engine
// turns them into per-frame touches with phases and derives the pointer from
// the first touch, so a press is never delivered twice. With multi-touch off
// only the first finger down is tracked until it lifts.
//
// Physical distances (the gesture service's drag threshold) need the screen's
// density: the shell tells it in logical pixels per millimetre where it knows
// it; until then a 6.1-inch phone in landscape is assumed (its 1080 logical
// rows span 64.6 mm).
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
    /// The screen's density as the shell knows it now; 0 leaves it as it was.
    float logicalPixelsPerMillimetre = 0;
};

/// A 6.1-inch 19.5:9 phone in landscape: 1080 logical rows over 64.6 mm.
constexpr float kPhoneLogicalPixelsPerMillimetre = 1080.0f / 64.6f;

class Input {
  public:
    /// Folds the frame's raw events into this frame's touches.
    void BeginFrame(const InputFrame& frame);

    int touchCount() const { return int(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_[size_t(i)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool GetKeyDown(const std::string& key) const;
    /// The names of the keys pressed this frame, in the order they came.
    const std::vector<std::string>& keys() const { return keys_; }

    bool multiTouchEnabled = true;

    /// Logical pixels per millimetre of the screen the game is shown on.
    float logicalPixelsPerMillimetre() const { return pixelsPerMm_; }

    // Pointer derived from the first tracked touch.
    bool pointerDown() const { return pointerDown_; }
    bool pointerUp() const { return pointerUp_; }
    /// The pointer's touch ended this frame because the system cancelled it
    /// (pointerUp() is true too).
    bool pointerCancelled() const { return pointerCancelled_; }
    bool pointerHeld() const { return pointerHeld_; }
    Vec2 pointerPosition() const { return pointerPos_; }

    /// A system cancel of every finger tracked now, at its last place.
    std::vector<FingerEvent> CancelEveryFinger() const;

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
    float pixelsPerMm_ = kPhoneLogicalPixelsPerMillimetre;
    int primaryId_ = -1;
    bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false, pointerCancelled_ = false;
    Vec2 pointerPos_;
};

/// The game held while the screen is taller than wide: the shells show the
/// turn-the-device picture and run no ticks. The turn ends every touch: each
/// finger the game tracks at the turn is cancelled by the system, with the
/// first tick after the turn back, so a picture a finger carried slides home
/// as after any cancelled touch (no wrong-drop sound) and the idle hint counts
/// again. What fingers and keys do in portrait is not the game's: a lift then
/// would never reach it, and the picture would hang where it was.
class PortraitHold {
  public:
    /// Once per shell frame, before its ticks: whether the screen is in
    /// portrait now, the game's input and what arrived since the last frame.
    /// True while the game is held: run no tick; `pending` is emptied.
    bool Hold(bool portrait, const Input& game, InputFrame& pending);

  private:
    bool held_ = false;
    std::vector<FingerEvent> cancels_;
};

} // namespace sp
