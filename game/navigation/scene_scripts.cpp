// The scene scripts; see scene_scripts.h.
#include "game/navigation/scene_scripts.h"

#include "game/shared/audio_manager.h"
#include "game/shared/position_groups.h"
#include "platform/camera/camera.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace game {

// The camera is looked up on each call; without one the event does nothing.
void Scene7Final::RemoveCam() {
    if (sp::FollowCamera* follow = sp::FollowCamera::Instance()) follow->RemoveAllCameraTargets(0);
}

// Leaves earlier targets in place: call RemoveCam first if the camera should go to `moveHere`
// alone. An unset `moveHere` reaches AddCameraTarget as null.
void Scene7Final::MoveCam() {
    if (sp::FollowCamera* follow = sp::FollowCamera::Instance())
        follow->AddCameraTarget(moveHere ? &moveHere->transform : nullptr, 1, 1, 0, {0, 0});
}

void Scene7Final::PlaySoundTrain() {
    if (auto* s = AudioManager::MyInstance()) s->PlaySound(kTrainSound);
}

// StopPlaySound is given no sound number, so this call does not single out the train sound.
void Scene7Final::StopPlaySoundTrain() {
    if (auto* s = AudioManager::MyInstance()) s->StopPlaySound();
}

void Scene7Final::PlaySoundBrakeTrain() {
    if (auto* s = AudioManager::MyInstance()) s->PlaySound(kBrakeSound);
}

// Each reference is tested by itself, so an empty one is skipped and the ones after it are still
// enabled.
void SpecialScene6::Start() {
    for (sp::Animator* a : {anim1.get(), anim2.get(), anim3.get()})
        if (a) a->SetEnabled(true);
}

// The controller is asked for at the time of the event, and the event is dropped when none is
// served.
void EnableCameraEvents::EnableDragObjMovingPos2() {
    if (auto* s = PositionGroups::Served()) s->EnablePosGO2(true);
}

void EnableCameraEvents::EnableDragObjMovingPos3() {
    if (auto* s = PositionGroups::Served()) s->EnablePosGO3(true);
}

// The count is checked before GetTouch(0), because there is no first touch to read while no finger
// is down.
void test::Update() {
    const sp::Input& input = sp::engine().input();
    if (input.touchCount() < 1) return;
    sp::SetCanvasPosition(gameObject(), input.GetTouch(0).position);
}

// The strings are the names scene data uses for types, fields and operations. They are separate
// from the C++ names, so a member can be renamed here without touching the scenes, but a changed
// string breaks the scenes that use it.
void RegisterSceneScripts(sp::Registry& r) {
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
    r.Add<SpecialScene6>("SpecialScene6")
        .Fields({{"anim1", &SpecialScene6::anim1},
                 {"anim2", &SpecialScene6::anim2},
                 {"anim3", &SpecialScene6::anim3}});
    r.Add<EnableCameraEvents>("EnableCameraEvents")
        .Needs<PositionGroups>("the moving game's controller, whose groups of positions it switches on")
        .Ops({{"EnableDragObjMovingPos2", &EnableCameraEvents::EnableDragObjMovingPos2},
              {"EnableDragObjMovingPos3", &EnableCameraEvents::EnableDragObjMovingPos3}});
    r.Add<test>("test");
    r.Add<CompareStringToObject>("CompareStringToObject");
}

} // namespace game
