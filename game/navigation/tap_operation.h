// Taps bound in scene data, and the way home from a game.
//
// TapOperation (a tap handler): a tap on its object calls the operation named
//   by `onTap` (an OpBinding: object, op, and the argument where the
//   operation takes one). The scene loader refuses an unknown operation or a
//   wrong argument, naming the file and the JSON path. With `onBack` the
//   system's Back (the browser's Back button, Android's back key: the key
//   "back") calls it too: the home control is what Back does in a game. With
//   `tapOnly` only a tap counts (lifted over the object, moved less than a
//   drag's threshold), and a round collider leaves the button's corners to
//   what lies beneath.
// StartSceneLoader: `ReturnToMain` loads the start scene. The home control
//   calls it in scenes whose controller has no `ReturnToMain` of its own; with
//   `onBack` the system's Back does too (a home control on the canvas).
#pragma once

#include "game/navigation/tap_handler.h"

namespace game {

class TapOperation : public TapHandler {
  public:
    sp::OpBinding onTap;
    bool onBack = false;
    /// Acts only on a tap: the finger lifts over the object after a press on
    /// it that moved less than a drag's threshold (the home control: a drag
    /// that merely starts on it does nothing).
    bool tapOnly = false;
    /// The key name the shells give the system's Back.
    static constexpr const char* kBackKey = "back";

    void Update() override;

  protected:
    void EndAction() override;
};

class StartSceneLoader : public sp::Component {
  public:
    bool onBack = false;
    void ReturnToMain();
    void Update() override;
};

} // namespace game
