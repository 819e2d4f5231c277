#include "game/navigation/start_scene.h"

#include "platform/camera/camera.h"
#include "platform/tween/tween.h"

namespace game {

void CameraTargetDontDestroy::StartSceneClouds(bool v) {
    startSceneClouds = v;
    sp::engine().Emit(sp::TraceEvent("clouds").Bool("value", v));
}

void CameraDontDestroyPos::Awake() {
    sp::Component* kept = sp::engine().services().Peek(typeid(CameraDontDestroyPos));
    if (kept && kept != this) {
        // The camera that lives on takes the arriving scene's camera: its scale
        // (each scene authors its own world units per screen pixel; its drop
        // tolerances are in world units and must match the containers as
        // drawn) and its place. The targets it followed belonged to the scene
        // before: a scene that wants the camera to follow something sets its
        // own targets when it starts, and one that sets none (the canvas
        // games, the shape puzzle) is seen from where its camera stands,
        // not from the start scene's tiles.
        auto* arriving = GetComponent<sp::Camera>();
        auto* keptCamera = kept->GetComponent<sp::Camera>();
        if (arriving && keptCamera) {
            keptCamera->orthographicSize = arriving->orthographicSize;
            keptCamera->transform().SetPosition(arriving->transform().position());
            if (auto* follow = keptCamera->GetComponent<sp::FollowCamera>())
                follow->RemoveAllCameraTargets(0);
        }
        sp::engine().Destroy(&gameObject());
        return;
    }
    sp::engine().services().Put(*this, "CameraDontDestroyPos");
    // Only a root object can outlive its scene, and this rule never detaches it:
    // on a child object the camera stays with its scene.
    if (!gameObject().parent()) sp::engine().DontDestroyOnLoad(&gameObject());
}

void CameraDontDestroyPos::Update() {
    const sp::Input& in = sp::engine().input();
    if (in.GetKeyDown("g")) sp::engine().LoadScene(0);
    if (in.GetKeyDown("h")) sp::engine().LoadScene(1);
}

void CameraTargetEventHelper::StartButtonOn() {
    if (sp::engine().activeSceneName() != kStartSceneName) return;
    if (sp::SceneObject* button = startButton.get()) button->SetActive(true);
}

void CameraTargetEventHelper::StartButtonOff() {
    if (sp::SceneObject* button = startButton.get()) button->SetActive(false);
}

void MoveToHEre::StartButton() {
    sp::Tweens::Options move;
    move.ease = sp::Ease::OutCubic;
    move.loop = false;
    move.delay = kDelaySeconds;
    sp::engine().tweens().MoveY(gameObject(), kTargetWorldY, move);
}

void RegisterStartScene(sp::Registry& r) {
    r.Add<CameraTargetDontDestroy>("CameraTargetDontDestroy")
        .Fields({{"dontDestroy", &CameraTargetDontDestroy::dontDestroy},
                 {"startsceneClouds", &CameraTargetDontDestroy::startsceneClouds}});
    r.Add<CameraScript>("CameraScript")
        .Fields(
            {{"dontDestroy", &CameraScript::dontDestroy}, {"mainCamTarget", &CameraScript::mainCamTarget}})
        .Op("Setscene1Pos", &CameraScript::Setscene1Pos);
    r.Add<CameraDontDestroyPos>("CameraDontDestroyPos").Service();
    r.Add<ResetCamera>("ResetCamera").Op("ResetCameraInfluence", &ResetCamera::ResetCameraInfluence);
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
