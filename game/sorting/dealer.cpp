// What the dealing controllers share; see dealer.h.
#include "game/sorting/dealer.h"

#include "game/navigation/start_scene.h"
#include "game/shared/drop_point.h"
#include "platform/camera/camera.h"

namespace game {

void Dealer::OpenScene() {
    if (!InWorld()) return;
    if (sceneStartCloud) sceneStartCloud->SetActive(true);
    if (sp::FollowCamera* cam = sp::FollowCamera::Instance()) {
        // Old targets go first; otherwise the camera would follow them as well as this one.
        cam->RemoveAllCameraTargets(0);
        cam->AddCameraTarget(cameraSceneTarget ? &cameraSceneTarget->transform : nullptr, 1, 1, 0, {0, 0});
    }
}

void Dealer::TakePool() {
    // Must run before PoolSize, which reports 0 while no pool is held.
    randomItem = sp::RefTo(GetComponent<RandomItemInstatiater>());
}

int Dealer::PoolSize() const {
    return randomItem ? int(randomItem->popUpObjects.size()) : 0;
}

sp::SceneObject* Dealer::DealClone(sp::SceneObject& parent, sp::SceneObject& picture) {
    sp::SceneObject* clone = sp::engine().Instantiate(dragablePrefab, &parent.transform);
    if (InWorld()) clone->transform.localScale = scalePrefab;
    // DressClone is virtual, so a controller's own version decides what the clone shows and which
    // number it gets.
    DressClone(*clone, picture);
    return clone;
}

namespace {
// One body serves both spaces, since sprite drawables and UI images offer the same sprite calls.
// Both references are stored before the null test, so after a deal that lacks a drawable they hold
// null for it and not the previous deal's component.
template <class Picture>
void ShowPicture(sp::SceneObject& clone, sp::SceneObject& picture, sp::Ref<sp::Component>& posImage,
                 sp::Ref<sp::Component>& tempImage) {
    auto* cloneImage = clone.GetComponent<Picture>();
    auto* poolImage = picture.GetComponent<Picture>();
    posImage = sp::RefTo<sp::Component>(cloneImage);
    tempImage = sp::RefTo<sp::Component>(poolImage);
    if (!cloneImage || !poolImage) return;
    cloneImage->SetSprite(poolImage->spriteName());
    // A template whose drawable is switched off still shows its picture once dealt.
    cloneImage->SetEnabled(true);
}
} // namespace

void Dealer::DressClone(sp::SceneObject& clone, sp::SceneObject& picture) {
    if (InWorld())
        ShowPicture<sp::SpriteRenderer>(clone, picture, posImage, tempImage);
    else
        ShowPicture<sp::UIImage>(clone, picture, posImage, tempImage);
    const auto* number = picture.GetComponent<DropToNr>();
    GiveNumber(clone, number ? number->dropNr : 0);
}

// Goes through every component because a clone may carry more than one handler, and each of them
// needs the number.
void Dealer::GiveNumber(sp::SceneObject& clone, int number) {
    for (const auto& c : clone.components())
        if (auto* dealt = dynamic_cast<DealtItem*>(c.get())) dealt->TakeDropNumber(number);
}

void Dealer::StartSceneClouds() const {
    if (!InWorld()) return;
    if (auto* s = CameraTargetDontDestroy::Instance()) s->StartSceneClouds(true);
}

// The sound starts before the wait, so it can be heard before the scene changes. The clouds flag
// is not set here; an ending that wants the clouds calls StartSceneClouds itself.
sp::Routine Dealer::EndGame(float waitSeconds) {
    if (InWorld()) {
        if (gameAudioTrack) gameAudioTrack->SetActive(false);
        if (auto* s = AudioManager::MyInstance()) s->PlayOneShotSound(completeSound);
    }
    co_await sp::Wait{waitSeconds};
    sp::engine().LoadScene(0);
}

void Dealer::ReturnToMain() {
    StartSceneClouds();
    sp::engine().LoadScene(0);
}

} // namespace game
