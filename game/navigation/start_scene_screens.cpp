/*
 * Shows and hides the start button, slides an object into place through the tween service, and
 * registers these components together with markers that have no code here.
 */
#include "game/navigation/start_scene_screens.h"

#include "platform/tween/tween.h"

namespace game {

void CameraTargetEventHelper::StartButtonOn() {
    // The scene is matched by name, so renaming it without changing kStartSceneName would keep the
    // button from being shown.
    if (sp::engine().activeSceneName() != kStartSceneName) return;
    if (sp::SceneObject* button = startButton.get()) button->SetActive(true);
}

void CameraTargetEventHelper::StartButtonOff() {
    if (sp::SceneObject* button = startButton.get()) button->SetActive(false);
}

// Only hands the move to the tween service and returns; the object has not moved yet when the
// caller goes on.
void MoveToHEre::StartButton() {
    sp::Tweens::Options move;
    move.ease = sp::Ease::OutCubic;
    move.loop = false;
    move.delay = kDelaySeconds;
    sp::engine().tweens().MoveY(gameObject(), kTargetWorldY, move);
}

void RegisterStartSceneScreens(sp::Registry& r) {
    r.Add<CameraTargetEventHelper>("CameraTargetEventHelper")
        .Field("startButton", &CameraTargetEventHelper::startButton)
        .Ops({{"StartButtonOn", &CameraTargetEventHelper::StartButtonOn},
              {"StartButtonOff", &CameraTargetEventHelper::StartButtonOff}});
    r.Add<ButtonsDontDestroy>("ButtonsDontDestroy").Field("dontDestroy", &ButtonsDontDestroy::dontDestroy);
    r.Add<CanvasStartScene>("CanvasStartScene").Field("dontDestroy", &CanvasStartScene::dontDestroy);
    r.Add<MoveToHEre>("MoveToHEre").Op("StartButton", &MoveToHEre::StartButton);
    r.Add<StartSceneHelper>("StartSceneHelper");
}

} // namespace game
