/*
 * Turns named operations from the scene data into calls on two shared objects, the follow camera
 * and the sound table. Each handler looks its object up at the moment of the call and does nothing
 * when there is none, so nothing is held here between events except the authored `moveHere`.
 */
#include "game/navigation/scene7_final.h"

#include "game/shared/audio_manager.h"
#include "platform/camera/camera.h"

namespace game {

void Scene7Final::RemoveCam() {
    if (sp::FollowCamera* follow = sp::FollowCamera::Instance()) follow->RemoveAllCameraTargets(0);
}

// Adds a target and clears none, so RemoveCam has to run first when `moveHere` is to be the only
// one. An unset `moveHere` is passed on as null.
void Scene7Final::MoveCam() {
    if (sp::FollowCamera* follow = sp::FollowCamera::Instance())
        follow->AddCameraTarget(moveHere ? &moveHere->transform : nullptr, 1, 1, 0, {0, 0});
}

void Scene7Final::PlaySoundTrain() {
    if (auto* s = AudioManager::MyInstance()) s->PlaySound(kTrainSound);
}

void Scene7Final::StopPlaySoundTrain() {
    if (auto* s = AudioManager::MyInstance()) s->StopPlaySound();
}

void Scene7Final::PlaySoundBrakeTrain() {
    if (auto* s = AudioManager::MyInstance()) s->PlaySound(kBrakeSound);
}

void RegisterScene7Final(sp::Registry& r) {
    r.Add<Scene7Final>("Scene7Final")
        .Needs<AudioManager>("the sound table AudioManager")
        .Needs<sp::FollowCamera>("a follow camera")
        .NeedsSet("moveHere", "where MoveCam sends the camera")
        .Field("moveHere", &Scene7Final::moveHere)
        .Ops({{"RemoveCam", &Scene7Final::RemoveCam},
              {"MoveCam", &Scene7Final::MoveCam},
              {"PlaySoundTrain", &Scene7Final::PlaySoundTrain},
              {"StopPlaySoundTrain", &Scene7Final::StopPlaySoundTrain},
              {"PlaySoundBrakeTrain", &Scene7Final::PlaySoundBrakeTrain}});
}

} // namespace game
