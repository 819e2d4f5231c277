// The canvas moving game's controller; see instantiate_to_pos_moving.h.
#include "game/canvas/instantiate_to_pos_moving.h"

#include "game/canvas/canvas_drag.h"
#include "game/shared/audio_manager.h"
#include "game/shared/drop_point.h"
#include "game/sorting/drag_family.h"
#include "game/sorting/moving_rules.h"

#include <algorithm>

namespace game {

float InstantiateToPosMoving::RadiusOf(int n) const {
    return CanvasRadius(distanceToDropPoint, n);
}

void InstantiateToPosMoving::Start() {
    auto* pool = GetComponent<RandomItemInstatiater>();
    randomItem = pool ? pool->ref<RandomItemInstatiater>() : sp::Ref<RandomItemInstatiater>();
    StartRoutine(StartGameAfterTime(kRollOutDelaySeconds));
    posEmpty.assign(pos.size(), false);
}

sp::Routine InstantiateToPosMoving::StartGameAfterTime(float time) {
    co_await sp::Wait{time};
    RollOutItemsToPos();
}

void InstantiateToPosMoving::RollOutItemsToPos() {
    const auto& pool = randomItem->popUpObjects;
    // Never past the pool's end: positions beyond it stay empty.
    const size_t count = std::min(pos.size(), pool.size());
    for (size_t i = 0; i < count; ++i) {
        sp::SceneObject* clone = sp::engine().Instantiate(dragablePrefab, &pos[i]->transform);
        tempGo = clone->ref();
        auto* number = pool[i]->GetComponent<DropToNr>();
        clone->GetComponent<DealtItem>()->TakeDropNumber(number ? number->dropNr : 0);
        posEmpty[i] = false;
        auto* cloneImage = clone->GetComponent<sp::UIImage>();
        auto* poolImage = pool[i]->GetComponent<sp::UIImage>();
        posImage = cloneImage->ref<sp::UIImage>();
        tempImage = poolImage ? poolImage->ref<sp::UIImage>() : sp::Ref<sp::UIImage>();
        if (tempImage) posImage->SetSprite(tempImage->spriteName());
        posImage->SetEnabled(true);
    }
    rolledOut = int(count);
}

int InstantiateToPosMoving::CompletionDrops() const {
    return CompletionDropsFor(randomItem ? randomItem->popUpObjects.size() : pos.size(), pos.size(),
                              rolledOut, kCompleteDrops);
}

void InstantiateToPosMoving::CheckPosition() {
    // Exact comparisons: the counter only grows, so each effect fires once.
    if (currentNrObject == kFirstMoveDrops) {
        camAnim->SetTrigger("Move1");
        trainTrackAnim->SetTrigger("Move1");
    } else if (currentNrObject == kSecondMoveDrops) {
        camAnim->SetTrigger("Move2");
        trainTrackAnim->SetTrigger("Move2");
    }
    if (currentNrObject == CompletionDrops()) {
        confettiWindow->SetActive(true);
        StartRoutineByName("GameComplete");
    }
}

sp::Routine InstantiateToPosMoving::GameComplete() {
    co_await sp::Wait{kCompleteWaitSeconds};
    sp::engine().LoadScene(0);
}

void InstantiateToPosMoving::EnablePosGO2(bool t) {
    if (pos2GO) pos2GO->SetActive(t);
}

void InstantiateToPosMoving::EnablePosGO3(bool t) {
    if (pos3GO) pos3GO->SetActive(t);
}

void InstantiateToPosMoving::ReturnToMain() {
    sp::engine().LoadScene(0);
}

void RegisterInstantiateToPosMoving(sp::Registry& r) {
    using T = InstantiateToPosMoving;
    auto b = r.Add<T>("InstantiateToPosMoving");
    // The roll-out reads the pool on its own object and clones the template (a
    // UI image and a dealt item) under each position; the items tell their
    // positions by name.
    RegisterContainerNeeds(b, 3);
    b.NeedsOnObject<RandomItemInstatiater>("the item pool RandomItemInstatiater")
        .Needs<AudioManager>("the sound table AudioManager")
        .NeedsTemplateWith<DealtItem>("dragablePrefab", "a drag item to roll out")
        .NeedsTemplateWith<sp::UIImage>("dragablePrefab", "a UI image for the picture")
        .NeedsSet("camAnim", "the camera's animation controller")
        .NeedsSet("trainTrackAnim", "the train track's animation controller")
        .NeedsSet("confettiWindow", "the completion window")
        .Field("pos", &T::pos)
        .Field("dragablePrefab", &T::dragablePrefab)
        .Field("confettiWindow", &T::confettiWindow)
        .Field("distanceToDropPoint", &T::distanceToDropPoint)
        .Field("camAnim", &T::camAnim)
        .Field("trainTrackAnim", &T::trainTrackAnim)
        .Field("pos2GO", &T::pos2GO)
        .Field("pos3GO", &T::pos3GO)
        .Field("objectNames", &T::objectNames)
        .Field("completePrefabs", &T::completePrefabs)
        .Op("CheckPosition", &T::CheckPosition)
        .Op("EnablePosGO2", &T::EnablePosGO2)
        .Op("EnablePosGO3", &T::EnablePosGO3)
        .Op("ReturnToMain", &T::ReturnToMain)
        .Routine("GameComplete", &T::GameComplete);
}

} // namespace game
