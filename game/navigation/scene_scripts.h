// The small scripts a few game scenes carry: thin bridges from the scene data
// to the camera, the sound table or a game controller, none of them part of
// the sorting.
//
// Scene7Final: the train scene's bridge from its animation events. RemoveCam
//   clears the follow camera's targets, MoveCam adds `moveHere` beside
//   whatever targets are left (the camera then follows their average), and the
//   train sounds play as the sound table's clip, so the brake (sound 4) cuts
//   off a train sound (3) that still plays.
// SpecialScene6: scene 6's farmyard comes alive when the scene starts: three
//   animation controllers the scene data leaves disabled are enabled on start,
//   in order, so their animations begin with the scene's start steps and not
//   while the scene is being loaded.
// EnableCameraEvents: sits on the canvas moving game's camera, so the camera
//   animation's events can switch on the second and third groups of item
//   positions as the train moves on.
// test: keeps its object under the first finger on the screen, every frame:
//   the object's place becomes (x, y, 0) of the first touch's screen position
//   (on the canvas: its pivot on that pixel). A second finger is never
//   followed; with no finger down the object stays where it is.
// CompareStringToObject: a marker with no behaviour of its own.
#pragma once

#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace game {

class Scene7Final : public sp::Component {
  public:
    static constexpr int kTrainSound = 3, kBrakeSound = 4;

    sp::Ref<sp::SceneObject> moveHere; // transform

    void RemoveCam();
    void MoveCam();
    void PlaySoundTrain();
    void StopPlaySoundTrain();
    void PlaySoundBrakeTrain();
};

class SpecialScene6 : public sp::Component {
  public:
    sp::Ref<sp::Animator> anim1, anim2, anim3;

    void Start() override;
};

class EnableCameraEvents : public sp::Component {
  public:
    void EnableDragObjMovingPos2();
    void EnableDragObjMovingPos3();
};

class test : public sp::Component {
  public:
    void Update() override;
};

class CompareStringToObject : public sp::Component {};

} // namespace game
