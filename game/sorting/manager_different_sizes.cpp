// The size game's controller; see manager_different_sizes.h.
#include "game/sorting/manager_different_sizes.h"

#include "game/navigation/camera_target_dont_destroy.h"
#include "game/shared/audio_manager.h"
#include "game/sorting/size_rules.h"
#include "platform/camera/camera.h"

namespace game {

void ManagerDifferentSizes::Start() {
    TakePool();
    if (sceneStartCloud) sceneStartCloud->SetActive(true);
    if (sp::FollowCamera* cam = sp::FollowCamera::Instance()) {
        cam->RemoveAllCameraTargets(0);
        cam->AddCameraTarget(cameraSceneTarget ? &cameraSceneTarget->transform : nullptr, 1, 1, 0, {0, 0});
    }
    StartRoutine(StartGameAfterTime(0.5f));
}

sp::Routine ManagerDifferentSizes::StartGameAfterTime(float time) {
    co_await sp::Wait{time};
    ItemInOrder();
}

void ManagerDifferentSizes::ItemInOrder() {
    if (arrayItemNr < PoolSize()) {
        ShuffleSizeArray();
        StartDeal(1);
        return;
    }
    confettiWindow->SetActive(true);
    StartRoutineByName("GameComplete");
}

void ManagerDifferentSizes::ShuffleSizeArray() {
    ShuffleSizeOrder(sizeArrayOrder);
}

sp::Vec3 ManagerDifferentSizes::SizeOfBox() {
    boxSize = SizeOfDeal(sizeArrayOrder, indexNr, smallSize, mediumSize, largeSize, tempSizeValue);
    return boxSize;
}

void ManagerDifferentSizes::ResetArrayPos() {
    ResetSizeOrder(sizeArrayOrder);
    indexNr = 0;
}

void ManagerDifferentSizes::DressClone(sp::SceneObject& clone, sp::SceneObject& picture) {
    posImage = clone.GetComponent<sp::SpriteRenderer>()->ref<sp::SpriteRenderer>();
    sizeTransform = clone.ref();
    tempImage = picture.GetComponent<sp::SpriteRenderer>()->ref<sp::SpriteRenderer>();
    sizeTransform->transform.localScale = SizeOfBox();
    // The grab area keeps the world size the template gives it, whatever size is
    // dealt, so a small picture is as easy to pick up as a large one.
    if (auto* grab = clone.GetComponent<sp::BoxCollider2D>())
        if (boxSize.x > 0 && boxSize.y > 0) grab->size = {grab->size.x / boxSize.x, grab->size.y / boxSize.y};
    // Every dealt handler on the clone takes the size, the pointer twin as well as
    // the gesture handler, so a template with either finds its container.
    const int dropNr = tempSizeValue == 1 ? 1 : tempSizeValue == 2 ? 2 : 3;
    for (const auto& c : clone.components())
        if (auto* dealt = dynamic_cast<DealtItem*>(c.get())) dealt->TakeDropNumber(dropNr);
    tempSizeValue = 0;
}

void ManagerDifferentSizes::Update() {
    if (!dpS1->IsFull() || !dpS2->IsFull() || !dpS3->IsFull()) return;
    ResetArrayPos();
    dpS1->ContainerFull(false);
    dpS2->ContainerFull(false);
    dpS3->ContainerFull(false);
    // Each full container took its slot's item, so the three slots are free for the next picture.
    posFull.fill(false);
    ItemInOrder();
}

sp::Routine ManagerDifferentSizes::GameComplete() {
    if (gameFinishedGO) gameFinishedGO->SetActive(true);
    if (auto* s = CameraTargetDontDestroy::Instance()) s->StartSceneClouds(true);
    gameAudioTrack->SetActive(false);
    if (auto* s = AudioManager::MyInstance()) s->PlayOneShotSound(completeSound);
    co_await sp::Wait{6.0f};
    sp::engine().LoadScene(0);
}

void ManagerDifferentSizes::ReturnToMain() {
    LeaveForStartScene();
}

void RegisterManagerDifferentSizes(sp::Registry& r) {
    auto b = r.Add<ManagerDifferentSizes>("ManagerDifferentSizes");
    RegisterSlotDealer(b);
    for (const char* slot : {"POS1", "POS2", "POS3"})
        b.NeedsNamed(slot, "a slot its items tell by name");
    b.NeedsSet("confettiWindow", "the completion window")
        .NeedsSet("gameAudioTrack", "the music to switch off")
        .NeedsSet("dpS1", "the small container's DropPoint")
        .NeedsSet("dpS2", "the medium container's DropPoint")
        .NeedsSet("dpS3", "the large container's DropPoint");
    b.Field("sceneStartCloud", &ManagerDifferentSizes::sceneStartCloud)
        .Field("cameraSceneTarget", &ManagerDifferentSizes::cameraSceneTarget)
        .Field("confettiWindow", &ManagerDifferentSizes::confettiWindow)
        .Field("effects", &ManagerDifferentSizes::effects)
        .Field("completeSound", &ManagerDifferentSizes::completeSound)
        .Field("gameAudioTrack", &ManagerDifferentSizes::gameAudioTrack)
        .Field("gameFinishedGO", &ManagerDifferentSizes::gameFinishedGO)
        .Field("distanceToDropPointX", &ManagerDifferentSizes::distanceToDropPointX)
        .Field("distanceToDropPointY", &ManagerDifferentSizes::distanceToDropPointY)
        .Field("smallSize", &ManagerDifferentSizes::smallSize)
        .Field("mediumSize", &ManagerDifferentSizes::mediumSize)
        .Field("largeSize", &ManagerDifferentSizes::largeSize)
        .Field("dpS1", &ManagerDifferentSizes::dpS1)
        .Field("dpS2", &ManagerDifferentSizes::dpS2)
        .Field("dpS3", &ManagerDifferentSizes::dpS3)
        .Op("ItemInOrder", &ManagerDifferentSizes::ItemInOrder)
        .Op("ReturnToMain", &ManagerDifferentSizes::ReturnToMain)
        .Routine("GameComplete", &ManagerDifferentSizes::GameComplete);
}

} // namespace game
