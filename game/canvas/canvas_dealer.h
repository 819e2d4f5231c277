// CanvasSlotDealer: what the slot-fed canvas controllers share, on the
// family's SlotDealer. On start the pool on the controller's object and the
// slots' animation controllers are taken, and the first deal comes 0.1 s
// later plus the deal's 0.5 s wait: without input the slots show their items
// 0.6, 1.1 and 1.6 s after the scene starts. A deal plays no sound, fires
// "PosMove" on its slot, clones the item template under the slot (the clone
// keeps the template's own scale and placement), shows the pool picture's
// UI image on the clone's and hands it the picture's container number. The
// dealer never reads past the pool's end, never puts two items into one slot
// (a second deal started for a slot whose deal still waits is dropped) and
// copes with a pool shorter than the three slots (SlotDealer).
//
// The completion window comes on when the controller says so; six seconds
// later scene 0 loads, with no completion sound and no clouds.
#pragma once

#include "game/sorting/slot_dealer.h"
#include "platform/ui/ui.h"

namespace game {

class CanvasSlotDealer : public SlotDealer {
  public:
    static constexpr float kStartDelaySeconds = 0.1f;
    static constexpr float kDealWaitSeconds = 0.5f;
    static constexpr float kCompleteWaitSeconds = 6.0f;

    sp::Ref<sp::SceneObject> confettiWindow; ///< authored; the completion window

    void Start() override;
    void ReturnToMain();
    sp::Routine GameComplete();

  protected:
    DealRules Dealing() const override {
        return {.dealWaitSeconds = kDealWaitSeconds, .dealSound = kNoSound, .keepTemplateScale = true};
    }
    void DressClone(sp::SceneObject& clone, sp::SceneObject& picture) override;
    /// The pool on the controller's object and the slots' animation controllers.
    void TakePoolAndSlotAnimators();
    /// The confetti window on and "GameComplete" started, once per game.
    void Complete();

    // Scratch of a deal: the clone's image and the pool picture's image.
    sp::Ref<sp::UIImage> posImage, tempImage;
};

/// Registers the canvas dealer's fields, routines and needs on a controller's type.
template <class T> void RegisterCanvasSlotDealer(sp::TypeBuilder<T>& b) {
    RegisterSlotDealer(b, DealtPicture::CanvasImage);
    for (const char* slot : {"POS1", "POS2", "POS3"})
        b.NeedsNamed(slot, "a slot its items tell by name");
    b.NeedsSet("confettiWindow", "the completion window")
        .Field("confettiWindow", &T::confettiWindow)
        .Op("ItemInOrder", [](T& t) { t.ItemInOrder(); })
        .Op("ReturnToMain", [](T& t) { t.ReturnToMain(); })
        .Routine("GameComplete", [](T& t) { return t.GameComplete(); });
}

} // namespace game
