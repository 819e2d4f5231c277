// The start scene's rig and screens: the pieces that keep the camera, its
// targets and the start scene's screens alive from the start scene through
// every game scene and back.
//
// CameraTargetDontDestroy: the persistent camera target rig. It owns the
//   clouds that part over the start scene on the way back from a game, and the
//   clouds flag that a game sets just before it loads scene 0.
// CameraScript: names the transform the follow camera follows in the start scene.
// CameraDontDestroyPos: keeps its (root) object, the main camera, alive across
//   scene loads by a once-only rule of its own (the next scene's copy hands its
//   orthographic size and its place to the camera that lives on, which drops
//   the follow targets of the scene before, then goes, so each scene keeps
//   the scale and the view it was authored for); G loads scene 0 and H scene 1,
//   in any scene (both in one frame: 0 is asked for first, then 1, and the
//   later request is the one that loads).
// ResetCamera: an entry point for scene data that does nothing.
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
//
// CameraTargetDontDestroy, CameraScript and the two markers are Singelton
// components: the first instance registers (and becomes persistent when
// authored with `dontDestroy`); a copy in a reloaded start scene destroys its
// own object on creation.
#pragma once

#include "game/shared/singelton.h"
#include "platform/anim/animator.h"

namespace game {

class CameraTargetDontDestroy : public Singelton<CameraTargetDontDestroy> {
  public:
    /// The clouds' animation controller, trigger "activate".
    sp::Ref<sp::Animator> startsceneClouds;

    /// The clouds flag: true once a sprite-world game has sent the child back.
    bool StartSceneClouds() const { return startSceneClouds; }
    void StartSceneClouds(bool v);
    sp::Animator* StartsceneClouds() const { return startsceneClouds.get(); }
    void StartsceneClouds(sp::Animator* a) { startsceneClouds = sp::RefTo(a); }

  private:
    bool startSceneClouds = false;
};

class CameraScript : public Singelton<CameraScript> {
  public:
    /// The start scene's follow-camera target.
    sp::Ref<sp::SceneObject> mainCamTarget;

    sp::Transform* MainCamTarget() const { return mainCamTarget ? &mainCamTarget->transform : nullptr; }
    /// An entry point for scene data; does nothing.
    void Setscene1Pos() {}
};

class CameraDontDestroyPos : public sp::Component {
  public:
    void Awake() override;
    void Update() override;
};

class ResetCamera : public sp::Component {
  public:
    /// An entry point for scene data; does nothing.
    void ResetCameraInfluence() {}
};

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
