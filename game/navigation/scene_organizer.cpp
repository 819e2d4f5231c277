#include "game/navigation/scene_organizer.h"

#include "game/navigation/fingers_touch.h"
#include "game/navigation/start_scene.h"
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
        CameraScript* target = CameraScript::Instance();
        follow->AddCameraTarget(target ? target->MainCamTarget() : nullptr, 1, 1, 0, {0, 0});
    }
    CameraTargetDontDestroy* rig = CameraTargetDontDestroy::Instance();
    if (rig && rig->StartSceneClouds())
        if (sp::Animator* clouds = rig->StartsceneClouds()) clouds->SetTrigger("activate");
}

bool SceneOrganizer::IsGameScene(int n) {
    return n >= 1 && (n <= kNamedScenes || sp::engine().library().HasScene(n));
}

void SceneOrganizer::LoadSceneNumber(int n) {
    if (!IsGameScene(n)) return;
    // One delayed call per request, all 1.7 s long: they fire in the order asked.
    delayed_.push_back(n);
    Invoke("LoadRequested", kLoadDelaySeconds);
}

void SceneOrganizer::LoadRequested() {
    if (delayed_.empty()) return;
    const int n = delayed_.front();
    delayed_.pop_front();
    LoadNumber(n);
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
    auto b = r.Add<SceneOrganizer>("SceneOrganizer");
    for (int n = 1; n <= SceneOrganizer::kNamedScenes; ++n) {
        const std::string nr = std::to_string(n);
        b.Op("LoadScene" + nr, [n](SceneOrganizer& s) {
             s.LoadSceneNumber(n);
         }).Op("Load" + nr, [n](SceneOrganizer& s) { s.LoadNumber(n); });
    }
    b.Fields({{"btnsAnim", &SceneOrganizer::btnsAnim}, {"buttonPressed", &SceneOrganizer::buttonPressed}})
        .Ops({{"MoveCamera", &SceneOrganizer::MoveCamera},
              {"LoadRequested", &SceneOrganizer::LoadRequested},
              {"ButtonPressed", &SceneOrganizer::ButtonPressed},
              {"ResetCanvas", &SceneOrganizer::ResetCanvas}});
}

} // namespace game
