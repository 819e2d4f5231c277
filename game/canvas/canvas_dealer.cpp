// The slot-fed canvas controllers' dealing; see canvas_dealer.h.
#include "game/canvas/canvas_dealer.h"

#include "game/shared/drop_point.h"
#include "platform/anim/animator.h"

namespace game {

void CanvasSlotDealer::TakePoolAndSlotAnimators() {
    TakePool();
    // A slot with no object or no Animator gets an empty Ref, so posAnim[k] stays in step with
    // pos[k].
    for (size_t k = 0; k < kSlots; ++k) {
        auto* anim = pos[k] ? pos[k]->GetComponent<sp::Animator>() : nullptr;
        posAnim[k] = anim ? anim->ref<sp::Animator>() : sp::Ref<sp::Animator>();
    }
}

void CanvasSlotDealer::Start() {
    TakePoolAndSlotAnimators();
    StartRoutine(StartGameAfterTime(kStartDelaySeconds));
}

// The clone must carry a DealtItem, while a picture without DropToNr gives it drop number 0.
// posImage and tempImage are members and keep this pair after the call.
void CanvasSlotDealer::DressClone(sp::SceneObject& clone, sp::SceneObject& picture) {
    auto* cloneImage = clone.GetComponent<sp::UIImage>();
    auto* poolImage = picture.GetComponent<sp::UIImage>();
    posImage = cloneImage ? cloneImage->ref<sp::UIImage>() : sp::Ref<sp::UIImage>();
    tempImage = poolImage ? poolImage->ref<sp::UIImage>() : sp::Ref<sp::UIImage>();
    auto* number = picture.GetComponent<DropToNr>();
    clone.GetComponent<DealtItem>()->TakeDropNumber(number ? number->dropNr : 0);
    // If either image is missing, the clone keeps its own sprite and enabled state.
    if (posImage && tempImage) {
        posImage->SetSprite(tempImage->spriteName());
        posImage->SetEnabled(true);
    }
}

void CanvasSlotDealer::Complete() {
    // When CompleteOnce refuses, neither the window nor the scene change is started.
    if (!CompleteOnce()) return;
    confettiWindow->SetActive(true);
    StartRoutineByName("GameComplete");
}

sp::Routine CanvasSlotDealer::GameComplete() {
    co_await sp::Wait{kCompleteWaitSeconds};
    sp::engine().LoadScene(0);
}

// Leaves at once, without GameComplete's wait.
void CanvasSlotDealer::ReturnToMain() {
    sp::engine().LoadScene(0);
}

} // namespace game
