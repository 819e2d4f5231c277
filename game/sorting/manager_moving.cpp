/*
 * Runs the train game from its opening to the return to scene 0. Start sets up the camera and the
 * item pool, and after a delay the roll-out puts one item at each position, as far as the pool
 * reaches, and records how many were dealt. From then on the drop counter drives everything:
 * CheckPosition compares it with fixed thresholds and either moves the train or starts the
 * completion. The roll-out relies on Start having found the pool and sized the position flags. The
 * number dealt also feeds the completion threshold.
 */
#include "game/sorting/manager_moving.h"

#include "game/navigation/camera_target_dont_destroy.h"
#include "game/shared/audio_manager.h"
#include "game/shared/drop_point.h"
#include "game/sorting/drag_family.h"
#include "game/sorting/moving_rules.h"
#include "platform/camera/camera.h"

#include <algorithm>

namespace game {

void ManagerMoving::Start() {
    if (sceneStartCloud) sceneStartCloud->SetActive(true);
    if (sp::FollowCamera* cam = sp::FollowCamera::Instance()) {
        // Old targets are removed first, so that the scene's own target is the one left to follow.
        cam->RemoveAllCameraTargets(0);
        cam->AddCameraTarget(cameraSceneTarget ? &cameraSceneTarget->transform : nullptr, 1, 1, 0, {0, 0});
    }
    auto* pool = GetComponent<RandomItemInstatiater>();
    randomItem = pool ? pool->ref<RandomItemInstatiater>() : sp::Ref<RandomItemInstatiater>();
    // The roll-out writes into `posEmpty`, which is sized on the next line; the wait at the head
    // of the routine lets that happen first.
    StartRoutine(StartGameAfterTime(kRollOutDelaySeconds));
    posEmpty.assign(pos.size(), false);
}

sp::Routine ManagerMoving::StartGameAfterTime(float time) {
    co_await sp::Wait{time};
    RollOutItemsToPos();
}

void ManagerMoving::RollOutItemsToPos() {
    // `randomItem` must be set by now, and each pool entry used needs a `DropToNr` and a sprite
    // renderer, as none of these is checked below.
    const auto& pool = randomItem->popUpObjects;
    // Never past the pool's end: positions beyond it stay empty.
    const size_t count = std::min(pos.size(), pool.size());
    for (size_t i = 0; i < count; ++i) {
        sp::SceneObject* clone = sp::engine().Instantiate(dragablePrefab, &pos[i]->transform);
        tempGo = clone->ref();
        clone->transform.localScale = scalePrefab;
        // The container number comes from the pool entry, as the picture does below, so the two
        // stay matched on the clone.
        const int dropNr = pool[i]->GetComponent<DropToNr>()->dropNr;
        // Every handler on the item gets its container number, the pointer twin too.
        for (auto& c : clone->components())
            if (auto* dealt = dynamic_cast<DealtItem*>(c.get())) dealt->TakeDropNumber(dropNr);
        posEmpty[i] = false;
        posImage = clone->GetComponent<sp::SpriteRenderer>()->ref<sp::SpriteRenderer>();
        tempImage = pool[i]->GetComponent<sp::SpriteRenderer>()->ref<sp::SpriteRenderer>();
        posImage->SetSprite(tempImage->spriteName());
        posImage->SetEnabled(true);
    }
    rolledOut = int(count);
}

int ManagerMoving::CompletionDrops() const {
    // Until a pool has been found, the number of positions stands in for its size.
    return CompletionDropsFor(randomItem ? randomItem->popUpObjects.size() : pos.size(), pos.size(),
                              rolledOut, kCompleteDrops);
}

void ManagerMoving::CheckPosition() {
    // Exact comparisons: the counter only grows, so each effect fires once.
    if (currentNrObject == CompletionDrops())
        StartRoutineByName("GameComplete");
    else if (currentNrObject == kFirstMoveDrops)
        movingAnim->SetTrigger("Trigger1");
    else if (currentNrObject == kSecondMoveDrops)
        movingAnim->SetTrigger("Trigger2");
}

// Everything before the wait happens at once; only the scene change is delayed. The clouds and the
// sound are skipped if their owners are absent, while the train's animator and the music object
// must be set, which the registration declares as needs.
sp::Routine ManagerMoving::GameComplete() {
    if (auto* s = CameraTargetDontDestroy::Instance()) s->StartSceneClouds(true);
    movingAnim->SetTrigger("Final");
    gameAudioTrack->SetActive(false);
    if (auto* s = AudioManager::MyInstance()) s->PlayOneShotSound(completeSound);
    co_await sp::Wait{kReturnDelaySeconds};
    sp::engine().LoadScene(0);
}

void ManagerMoving::EnablePosGO2(bool t) {
    if (pos2GO) pos2GO->SetActive(t);
}

void ManagerMoving::EnablePosGO3(bool t) {
    if (pos3GO) pos3GO->SetActive(t);
}

// Leaves at once, without the completion's delay, sound or train animation.
void ManagerMoving::ReturnToMain() {
    if (auto* s = CameraTargetDontDestroy::Instance()) s->StartSceneClouds(true);
    sp::engine().LoadScene(0);
}

// The names given here are what callers by name depend on: `CheckPosition` starts "GameComplete"
// through its string, so renaming the routine means changing both places.
void RegisterManagerMoving(sp::Registry& r) {
    auto b = r.Add<ManagerMoving>("ManagerMoving");
    // The roll-out reads the pool on its own object and clones the template (a
    // drawable and a dealt item) under each position; the completion plays its
    // sound, fires the train's "Final" and switches the music off.
    RegisterContainerNeeds(b, 3);
    b.NeedsOnObject<RandomItemInstatiater>("the item pool RandomItemInstatiater")
        .Needs<AudioManager>("the sound table AudioManager")
        .NeedsTemplateWith<DealtItem>("dragablePrefab", "a drag handler to roll out")
        .NeedsTemplateWith<sp::SpriteRenderer>("dragablePrefab", "a sprite drawable for the picture")
        .NeedsSet("movingAnim", "the train's animation controller")
        .NeedsSet("gameAudioTrack", "the music to switch off")
        .Field("sceneStartCloud", &ManagerMoving::sceneStartCloud)
        .Field("cameraSceneTarget", &ManagerMoving::cameraSceneTarget)
        .Field("pos", &ManagerMoving::pos)
        .Field("scalePrefab", &ManagerMoving::scalePrefab)
        .Field("dragablePrefab", &ManagerMoving::dragablePrefab)
        .Field("completePrefabs", &ManagerMoving::completePrefabs)
        .Field("pos2GO", &ManagerMoving::pos2GO)
        .Field("pos3GO", &ManagerMoving::pos3GO)
        .Field("movingAnim", &ManagerMoving::movingAnim)
        .Field("completeSound", &ManagerMoving::completeSound)
        .Field("gameAudioTrack", &ManagerMoving::gameAudioTrack)
        .Field("confettiWindow", &ManagerMoving::confettiWindow)
        .Field("objectNames", &ManagerMoving::objectNames)
        .Field("distanceToDropPoint", &ManagerMoving::distanceToDropPoint)
        .Op("CheckPosition", &ManagerMoving::CheckPosition)
        .Op("EnablePosGO2", &ManagerMoving::EnablePosGO2)
        .Op("EnablePosGO3", &ManagerMoving::EnablePosGO3)
        .Op("ReturnToMain", &ManagerMoving::ReturnToMain)
        .Routine("GameComplete", &ManagerMoving::GameComplete);
}

void ManagerMoving::ShowSorted(int k, const std::string& picture, sp::SceneObject&) {
    // The first of container k's four pictures named like the sorted one.
    for (size_t i = size_t(4 * (k - 1)); i < size_t(4 * k) && i < completePrefabs.size(); ++i) {
        sp::SceneObject* shown = completePrefabs[i].get();
        if (shown && shown->name == picture) {
            shown->SetActive(true);
            return;
        }
    }
}

} // namespace game
