// The train scene's bridge from its animation events to the follow camera and
// the sound table: RemoveCam clears the camera's targets, MoveCam adds
// `moveHere` beside whatever targets are left (the camera then follows their
// average), and the train sounds play as the sound table's clip, so the brake
// (sound 4) cuts off a train sound (3) that still plays.
#pragma once

#include "platform/core/object.h"
#include "platform/core/registry.h"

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

void RegisterScene7Final(sp::Registry& r);

} // namespace game
