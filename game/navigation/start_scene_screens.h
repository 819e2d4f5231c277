// The start scene's screens: the start button and the persistent markers.
//
// CameraTargetEventHelper: shows the start button (only while the start scene
//   is the active scene: the camera target outlives it, and an animation event
//   that arrives late in a game scene must not show the button there) or
//   hides it (in any scene). Called from the camera target's animation events.
// ButtonsDontDestroy, CanvasStartScene: Singelton markers that keep one
//   instance of the start scene's button set and of its canvas.
// MoveToHEre: StartButton() slides its own object to world y 67 with an
//   ease-out cubic, 0.1 s after the call, over the tween service's default
//   duration; x and z stay as they are.
// StartSceneHelper: a component without behaviour.
#pragma once

#include "game/shared/singelton.h"

namespace game {

class CameraTargetEventHelper : public sp::Component {
  public:
    sp::Ref<sp::SceneObject> startButton;

    static constexpr const char* kStartSceneName = "StartScene";

    void StartButtonOn();
    void StartButtonOff();
};

class ButtonsDontDestroy : public Singelton<ButtonsDontDestroy> {};

class CanvasStartScene : public Singelton<CanvasStartScene> {};

class MoveToHEre : public sp::Component {
  public:
    static constexpr float kTargetWorldY = 67.0f;
    static constexpr float kDelaySeconds = 0.1f;

    void StartButton();
};

class StartSceneHelper : public sp::Component {};

} // namespace game
