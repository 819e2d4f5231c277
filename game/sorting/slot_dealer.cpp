// The slot-fed controllers' dealing; see slot_dealer.h.
#include "game/sorting/slot_dealer.h"

#include "game/navigation/camera_target_dont_destroy.h"
#include "game/shared/audio_manager.h"
#include "game/shared/drop_point.h"
#include "platform/camera/camera.h"

namespace game {

void SlotDealer::TakePool() {
    auto* pool = GetComponent<RandomItemInstatiater>();
    randomItem = pool ? pool->ref<RandomItemInstatiater>() : sp::Ref<RandomItemInstatiater>();
}

int SlotDealer::PoolSize() const {
    return randomItem ? int(randomItem->popUpObjects.size()) : 0;
}

void SlotDealer::OpenScene(sp::SceneObject* sceneStartCloud, sp::SceneObject* cameraSceneTarget) {
    if (sceneStartCloud) sceneStartCloud->SetActive(true);
    if (sp::FollowCamera* cam = sp::FollowCamera::Instance()) {
        cam->RemoveAllCameraTargets(0);
        cam->AddCameraTarget(cameraSceneTarget ? &cameraSceneTarget->transform : nullptr, 1, 1, 0, {0, 0});
    }
}

void SlotDealer::LeaveForStartScene() {
    if (auto* s = CameraTargetDontDestroy::Instance()) s->StartSceneClouds(true);
    sp::engine().LoadScene(0);
}

void SlotDealer::StartDeal(int n) {
    StartRoutineByName("setToPos" + std::to_string(n));
}

bool SlotDealer::CompleteOnce() {
    if (completed) return false;
    for (size_t k = 0; k < kSlots; ++k)
        if (posFull[k] || settingPos[k]) return false;
    completed = true;
    return true;
}

void SlotDealer::RefillFirstEmptySlot() {
    for (int n = 1; n <= kSlots; ++n) {
        if (PosFull(n)) continue;
        if (SettingPos(n))
            ++heldRefills;
        else
            StartDeal(n);
        return; // only the first empty slot is looked at
    }
}

sp::Routine SlotDealer::StartGameAfterTime(float time) {
    co_await sp::Wait{time};
    StartDeal(1);
}

void SlotDealer::DressClone(sp::SceneObject& clone, sp::SceneObject& picture) {
    auto* cloneImage = clone.GetComponent<sp::SpriteRenderer>();
    auto* poolImage = picture.GetComponent<sp::SpriteRenderer>();
    posImage = cloneImage->ref<sp::SpriteRenderer>();
    tempImage = poolImage->ref<sp::SpriteRenderer>();
    clone.GetComponent<DealtItem>()->TakeDropNumber(picture.GetComponent<DropToNr>()->dropNr);
}

sp::Routine SlotDealer::DealIntoSlot(int n) {
    const size_t k = size_t(n - 1);
    const DealRules rules = Dealing();
    // Another deal already waits for this slot (a start-up chain meeting a
    // refill): that one fills it, this one is dropped.
    if (settingPos[k]) co_return;
    settingPos[k] = true;
    co_await sp::Wait{rules.dealWaitSeconds};
    // The slot still holds its picture: no second picture goes on top of it.
    // The deal waits until the slot is emptied, then deals as a refill would,
    // the usual wait after the drop (none when nothing is left to deal).
    while (posFull[k]) {
        while (posFull[k])
            co_await sp::NextFrame{};
        SlotClaimed(n);
        if (arrayItemNr < PoolSize()) co_await sp::Wait{rules.dealWaitSeconds};
    }

    // Nothing left to deal (two deals started on the last picture, or a chain
    // past a short pool): the slot stays empty.
    const bool poolUsedUp = arrayItemNr >= PoolSize();
    if (poolUsedUp) {
        settingPos[k] = false;
    } else {
        if (AudioManager* table = rules.dealSound != kNoSound ? AudioManager::MyInstance() : nullptr)
            table->PlayOneShotSound(rules.dealSound);
        if (posAnim[k]) posAnim[k]->SetTrigger("PosMove");
        sp::SceneObject* clone = sp::engine().Instantiate(dragablePrefab, &pos[k]->transform);
        tempGo[k] = clone->ref();
        if (!rules.keepTemplateScale) clone->transform.localScale = scalePrefab;
        sp::SceneObject* picture = randomItem->popUpObjects[size_t(arrayItemNr)].get();
        DressClone(*clone, *picture);
        posFull[k] = true;
        if (posImage && tempImage) {
            posImage->SetSprite(tempImage->spriteName());
            posImage->SetEnabled(true);
        }
        settingPos[k] = false;
        if (!rules.eachPictureInEverySlot || n == kSlots) ++arrayItemNr;
        ++indexNr;
        // A refill held while this deal waited is asked for now.
        if (heldRefills > 0) {
            --heldRefills;
            ItemInOrder();
        }
    }

    if (n == kSlots)
        startUp = false;
    else if (startUp || rules.eachPictureInEverySlot)
        StartDeal(n + 1);
    if (poolUsedUp) SlotLeftEmpty(n);
}

} // namespace game
