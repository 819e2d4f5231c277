#include "game/navigation/scene_organizer.h"

#include "game/navigation/camera_target_dont_destroy.h"
#include "game/navigation/fingers_touch_buttons.h"
#include "platform/camera/camera.h"
#include "platform/core/library.h"

#include <string>

namespace game {

void SceneOrganizer::Awake() {
    // The tap handlers need the gesture service running; it is the engine's own,
    // so asking for it is all it takes.
    sp::engine().gestures();
}

void SceneOrganizer::Start() {
    FingersTouchButtons::disableButton = false;
    if (sp::FollowCamera* follow = sp::FollowCamera::Instance()) {
        follow->RemoveAllCameraTargets(0);
        follow->AddCameraTarget(CameraScript::Instance()->MainCamTarget(), 1, 1, 0, {0, 0});
    }
    CameraTargetDontDestroy* rig = CameraTargetDontDestroy::Instance();
    if (rig->StartSceneClouds())
        if (sp::Animator* clouds = rig->StartsceneClouds()) clouds->SetTrigger("activate");
}

void SceneOrganizer::LoadSceneNumber(int n) {
    if (n < 1 || n > kGameScenes) return;
    Invoke("Load" + std::to_string(n), kLoadDelaySeconds);
}

void SceneOrganizer::LoadNumber(int n) {
    // The scene asked for first is the one that loads: a later request of the same
    // tick must not replace it.
    if (sceneRequested_) return;
    sp::Engine& e = sp::engine();
    if (!e.library().HasScene(n)) {
        // Not a dead screen: the child stays here and can pick another tile.
        e.Log("scene " + std::to_string(n) + " is not in scenes/index.json: staying in the start scene");
        FingersTouchButtons::disableButton = false;
        return;
    }
    sceneRequested_ = true;
    e.LoadScene(n);
}

void SceneOrganizer::MoveCamera() {
    if (sp::Animator* a = btnsAnim.get()) a->SetTrigger("MoveButtons");
}

void RegisterSceneOrganizer(sp::Registry& r) {
    r.Add<SceneOrganizer>("SceneOrganizer")
        .Field("btnsAnim", &SceneOrganizer::btnsAnim)
        .Field("buttonPressed", &SceneOrganizer::buttonPressed)
        .Op("LoadScene1", &SceneOrganizer::LoadScene1)
        .Op("LoadScene2", &SceneOrganizer::LoadScene2)
        .Op("LoadScene3", &SceneOrganizer::LoadScene3)
        .Op("LoadScene4", &SceneOrganizer::LoadScene4)
        .Op("LoadScene5", &SceneOrganizer::LoadScene5)
        .Op("LoadScene6", &SceneOrganizer::LoadScene6)
        .Op("LoadScene7", &SceneOrganizer::LoadScene7)
        .Op("LoadScene8", &SceneOrganizer::LoadScene8)
        .Op("LoadScene9", &SceneOrganizer::LoadScene9)
        .Op("LoadScene10", &SceneOrganizer::LoadScene10)
        .Op("LoadScene11", &SceneOrganizer::LoadScene11)
        .Op("LoadScene12", &SceneOrganizer::LoadScene12)
        .Op("Load1", &SceneOrganizer::Load1)
        .Op("Load2", &SceneOrganizer::Load2)
        .Op("Load3", &SceneOrganizer::Load3)
        .Op("Load4", &SceneOrganizer::Load4)
        .Op("Load5", &SceneOrganizer::Load5)
        .Op("Load6", &SceneOrganizer::Load6)
        .Op("Load7", &SceneOrganizer::Load7)
        .Op("Load8", &SceneOrganizer::Load8)
        .Op("Load9", &SceneOrganizer::Load9)
        .Op("Load10", &SceneOrganizer::Load10)
        .Op("Load11", &SceneOrganizer::Load11)
        .Op("Load12", &SceneOrganizer::Load12)
        .Op("MoveCamera", &SceneOrganizer::MoveCamera)
        .Op("ButtonPressed", &SceneOrganizer::ButtonPressed)
        .Op("ResetCanvas", &SceneOrganizer::ResetCanvas);
}

} // namespace game
