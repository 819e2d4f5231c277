// The camera rig: the pieces that keep the camera and its targets alive from
// the start scene through every game scene and back.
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
//
// The first two are Singelton components: the first instance registers (and
// becomes persistent when authored with `dontDestroy`); a copy in a reloaded
// start scene destroys its own object on creation.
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

} // namespace game
