#include "game/sorting/manager_pos.h"

#include "game/navigation/camera_target_dont_destroy.h"
#include "game/shared/audio_manager.h"
#include "game/sorting/fingers_touch_pos.h"
#include "platform/camera/camera.h"

namespace game {

namespace {
sp::Ref<sp::SceneObject> FindTagged(const std::string& tag) {
    sp::SceneObject* o = sp::engine().FindWithTag(tag);
    return o ? o->ref() : sp::Ref<sp::SceneObject>();
}
template <class C> sp::Ref<C> ComponentOf(const sp::Ref<sp::SceneObject>& o) {
    C* c = o ? o->GetComponent<C>() : nullptr;
    return c ? c->template ref<C>() : sp::Ref<C>();
}
} // namespace

void ManagerPos::Awake() {
    dropPoint1 = FindTagged(ContainerTag(1));
    dropPoint2 = FindTagged(ContainerTag(2));
    dropPoint3 = FindTagged(ContainerTag(3));
}

void ManagerPos::Start() {
    if (sceneStartCloud) sceneStartCloud->SetActive(true);
    if (sp::FollowCamera* cam = sp::FollowCamera::Instance()) {
        cam->RemoveAllCameraTargets(0);
        cam->AddCameraTarget(cameraSceneTarget ? &cameraSceneTarget->transform : nullptr, 1, 1, 0, {0, 0});
    }
    auto* pool = GetComponent<RandomItemInstatiater>();
    randomItem = pool ? pool->ref<RandomItemInstatiater>() : sp::Ref<RandomItemInstatiater>();
    dpS1 = ComponentOf<DropPoint>(dropPoint1);
    dpS2 = ComponentOf<DropPoint>(dropPoint2);
    dpS3 = ComponentOf<DropPoint>(dropPoint3);
    distanceToDropPoint.assign(randomItem ? randomItem->popUpObjects.size() : 0, 0);
    StartRoutine(StartGameAfterTime(0.5f));
}

sp::Routine ManagerPos::StartGameAfterTime(float time) {
    co_await sp::Wait{time};
    StartRoutineByName("setToPos1");
}

sp::Routine ManagerPos::DealIntoSlot(int n) {
    bool& waiting = n == 1 ? settingPos1 : n == 2 ? settingPos2 : settingPos3;
    sp::Ref<sp::SceneObject>& slot = n == 1 ? pos1 : n == 2 ? pos2 : pos3;
    sp::Ref<sp::Animator>& anim = n == 1 ? pos1Anim : n == 2 ? pos2Anim : pos3Anim;
    sp::Ref<sp::SceneObject>& item = n == 1 ? tempGo1 : n == 2 ? tempGo2 : tempGo3;

    waiting = true;
    co_await sp::Wait{0.5f};

    const auto& pool = randomItem->popUpObjects;
    const bool poolUsedUp = arrayItemNr >= int(pool.size());
    if (poolUsedUp) {
        // Nothing left to deal (two deals started on the last picture, or a chain
        // past a short pool): the slot stays empty with its flag raised again, so
        // the drop that raises the last flag still completes the game.
        waiting = false;
        if (DropPoint* dp = Container(n)) dp->containerfull = true;
    } else {
        AudioManager::MyInstance()->PlayOneShotSound(2);
        anim->SetTrigger("PosMove");
        sp::SceneObject* clone = sp::engine().Instantiate(dragablePrefab, &slot->transform);
        item = clone->ref();
        clone->transform.localScale = scalePrefab;
        sp::SceneObject* picture = pool[size_t(arrayItemNr)].get();
        auto* cloneImage = clone->GetComponent<sp::SpriteRenderer>();
        auto* poolImage = picture->GetComponent<sp::SpriteRenderer>();
        posImage = cloneImage->ref<sp::SpriteRenderer>();
        tempImage = poolImage->ref<sp::SpriteRenderer>();
        clone->GetComponent<FingersTouchPos>()->DropNR(picture->GetComponent<DropToNr>()->dropNr);
        PosFull(n) = true;
        posImage->SetSprite(tempImage->spriteName());
        posImage->SetEnabled(true);
        waiting = false;
        ++arrayItemNr;
        ++indexNr;
    }

    if (n == 3)
        startUp = false;
    else if (startUp)
        StartRoutineByName(n == 1 ? "setToPos2" : "setToPos3");
    if (poolUsedUp) ItemInOrder(); // the completion test, as a drop would run it
}

void ManagerPos::ItemInOrder() {
    const int poolSize = int(randomItem->popUpObjects.size());
    if (arrayItemNr < poolSize) {
        for (int n = 1; n <= 3; ++n) {
            if (PosFull(n) || !Container(n)->IsFull()) continue;
            if (SettingPos(n)) return;
            Container(n)->containerfull = false;
            StartRoutineByName("setToPos" + std::to_string(n));
            return;
        }
        return;
    }
    if (!dpS1->IsFull() || !dpS2->IsFull() || !dpS3->IsFull()) return;
    confettiWindow->SetActive(true);
    StartRoutineByName("GameComplete");
}

sp::Routine ManagerPos::GameComplete() {
    CameraTargetDontDestroy::Instance()->StartSceneClouds(true);
    gameAudioTrack->SetActive(false);
    AudioManager::MyInstance()->PlayOneShotSound(completeSound);
    co_await sp::Wait{6.0f};
    sp::engine().LoadScene(0);
}

void ManagerPos::ReturnToMain() {
    CameraTargetDontDestroy::Instance()->StartSceneClouds(true);
    sp::engine().LoadScene(0);
}

void RegisterManagerPos(sp::Registry& r) {
    r.Add<ManagerPos>("ManagerPos")
        .Field("sceneStartCloud", &ManagerPos::sceneStartCloud)
        .Field("cameraSceneTarget", &ManagerPos::cameraSceneTarget)
        .Field("pos1", &ManagerPos::pos1)
        .Field("pos2", &ManagerPos::pos2)
        .Field("pos3", &ManagerPos::pos3)
        .Field("scalePrefab", &ManagerPos::scalePrefab)
        .Field("dragablePrefab", &ManagerPos::dragablePrefab)
        .Field("confettiWindow", &ManagerPos::confettiWindow)
        .Field("objectNames", &ManagerPos::objectNames)
        .Field("distanceToDropPoint", &ManagerPos::distanceToDropPoint)
        .Field("completePrefabs", &ManagerPos::completePrefabs)
        .Field("completeSound", &ManagerPos::completeSound)
        .Field("gameAudioTrack", &ManagerPos::gameAudioTrack)
        .Field("pos1Anim", &ManagerPos::pos1Anim)
        .Field("pos2Anim", &ManagerPos::pos2Anim)
        .Field("pos3Anim", &ManagerPos::pos3Anim)
        .Op("ItemInOrder", &ManagerPos::ItemInOrder)
        .Op("ReturnToMain", &ManagerPos::ReturnToMain)
        .Routine("setToPos1", &ManagerPos::setToPos1)
        .Routine("setToPos2", &ManagerPos::setToPos2)
        .Routine("setToPos3", &ManagerPos::setToPos3)
        .Routine("GameComplete", &ManagerPos::GameComplete);
}

} // namespace game
