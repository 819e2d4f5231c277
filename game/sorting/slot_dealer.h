// SlotDealer: what the slot-fed controllers share. Three slots, each dealt by
// one routine ("setToPos1" .. "setToPos3"): the slot's waiting flag goes up,
// the deal waits, plays the deal sound, fires "PosMove" on the slot, clones
// the draggable template into the slot with the next pool picture and its
// container number, and marks the slot full. While `startUp` is set a
// finished deal into slot 1 starts slot 2's and slot 2's starts slot 3's;
// slot 3's ends the start-up. A deal that finds the pool used up leaves its
// slot empty and tells the controller (SlotLeftEmpty). With
// `eachPictureInEverySlot` (the size game) every run of deals is a chain
// 1, 2, 3 that gives one pool picture to all three slots, and the pool moves
// on after the third.
//
// The multi-container games refill the first empty slot only; a refill asked
// for while that slot's deal waits is held and asked for again (ItemInOrder)
// once the deal has been made (RefillFirstEmptySlot).
//
// A slot never holds two pictures: a deal whose slot still holds one when its
// wait ends waits for the slot to be emptied and then deals like a refill, and
// a deal started while another waits for the same slot is dropped. A game
// completes once, with no picture left in a slot (CompleteOnce).
//
// A controller derives from it and supplies its deal timing and sound, its
// refill and completion rules (ItemInOrder), and what a clone shows.
#pragma once

#include "game/shared/audio_manager.h"
#include "game/shared/random_item_instatiater.h"
#include "game/sorting/drag_family.h"
#include "platform/anim/animator.h"
#include "platform/core/registry.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"

#include <array>
#include <string>

namespace game {

class SlotDealer : public sp::Component {
  public:
    static constexpr int kSlots = 3;

    // Authored.
    std::array<sp::Ref<sp::SceneObject>, kSlots> pos;  ///< "pos1".."pos3": the slot transforms "POS1".."POS3"
    sp::Vec3 scalePrefab{1, 1, 1};                     ///< local scale of every dealt item
    sp::Template dragablePrefab;                       ///< the draggable item
    std::array<sp::Ref<sp::Animator>, kSlots> posAnim; ///< "pos1Anim".."pos3Anim": trigger "PosMove"

    // Properties of the slots, numbered from 1.
    bool Pos1Full() const { return posFull[0]; }
    void Pos1Full(bool v) { posFull[0] = v; }
    bool Pos2Full() const { return posFull[1]; }
    void Pos2Full(bool v) { posFull[1] = v; }
    bool Pos3Full() const { return posFull[2]; }
    void Pos3Full(bool v) { posFull[2] = v; }
    bool& PosFull(int n) { return posFull[size_t(n - 1)]; }
    bool SettingPos(int n) const { return settingPos[size_t(n - 1)]; }
    sp::SceneObject* TempGo(int n) const { return tempGo[size_t(n - 1)].get(); }
    int ArrayItemNr() const { return arrayItemNr; }
    bool StartUp() const { return startUp; }

    virtual void ItemInOrder() = 0;

    sp::Routine StartGameAfterTime(float time);
    sp::Routine setToPos1() { return DealIntoSlot(1); }
    sp::Routine setToPos2() { return DealIntoSlot(2); }
    sp::Routine setToPos3() { return DealIntoSlot(3); }
    /// The deal into slot n (1 to 3), as started by "setToPosN".
    sp::Routine DealIntoSlot(int n);

  protected:
    struct DealRules {
        float dealWaitSeconds = 0.5f;
        int dealSound = 2;                   ///< one-shot sound played as the item appears; kNoSound for none
        bool eachPictureInEverySlot = false; ///< one picture into slots 1, 2 and 3, then the next
        bool keepTemplateScale = false;      ///< the clone keeps the template's scale (canvas items)
    };
    virtual DealRules Dealing() const = 0;
    /// Gives the clone the pool picture: its sprite, and its DropToNr through DealtItem.
    virtual void DressClone(sp::SceneObject& clone, sp::SceneObject& picture);
    /// A deal into slot n found the pool used up; the slot stays empty.
    virtual void SlotLeftEmpty(int n) { (void)n; }
    /// A deal that waited for slot n to be emptied takes it now; a controller
    /// clears here what ItemInOrder clears when it starts a deal.
    virtual void SlotClaimed(int n) { (void)n; }
    /// True once per game, and only while no slot holds a picture and no deal
    /// waits: the completion test's last word, so a game completes once.
    bool CompleteOnce();
    /// Starts the deal into slot n by name.
    void StartDeal(int n);
    /// The multi-container games' refill: a deal into the first empty slot
    /// (slots after it are not looked at). When that slot's deal is still in
    /// its wait, the refill is held and made once that deal has been made,
    /// with the usual wait, so quick sorting loses no deal.
    void RefillFirstEmptySlot();
    /// The scene's opening: its start cloud shown, the follow camera on its target alone.
    static void OpenScene(sp::SceneObject* sceneStartCloud, sp::SceneObject* cameraSceneTarget);
    /// Back to scene 0, which then plays its clouds.
    static void LeaveForStartScene();
    /// The pool on this object; taken on start by the controller.
    void TakePool();
    int PoolSize() const;

    int arrayItemNr = 0;
    int indexNr = 0;
    sp::Ref<RandomItemInstatiater> randomItem;
    std::array<sp::Ref<sp::SceneObject>, kSlots> tempGo; ///< the item last cloned into each slot
    sp::Ref<sp::SpriteRenderer> posImage, tempImage;     ///< scratch of a deal
    std::array<bool, kSlots> settingPos{};               ///< a deal into the slot is in its wait
    std::array<bool, kSlots> posFull{};                  ///< the slot holds an item
    bool startUp = true;
    bool completed = false; ///< the completion has run
    int heldRefills = 0;    ///< refills waiting for a deal in its wait to be made
};

/// What a dealt item shows its picture with.
enum class DealtPicture { Sprite, CanvasImage };

/// Registers the dealer's authored fields and its deal routines on a controller's type.
template <class T>
void RegisterSlotDealer(sp::TypeBuilder<T>& b, DealtPicture picture = DealtPicture::Sprite) {
    b.Field("dragablePrefab", &T::dragablePrefab);
    // A deal reads the pool on its own object, clones the template (a picture and
    // a dealt item) under the slot and fires "PosMove" there.
    b.template NeedsOnObject<RandomItemInstatiater>("the item pool RandomItemInstatiater")
        .template Needs<AudioManager>("the sound table AudioManager")
        .template NeedsTemplateWith<DealtItem>("dragablePrefab", "a drag handler to deal");
    if (picture == DealtPicture::Sprite)
        b.Field("scalePrefab", &T::scalePrefab)
            .template NeedsTemplateWith<sp::SpriteRenderer>("dragablePrefab",
                                                            "a sprite drawable for the picture");
    else
        b.template NeedsTemplateWith<sp::UIImage>("dragablePrefab", "a UI image for the picture");
    using SlotRef = sp::Ref<sp::SceneObject>;
    using AnimRef = sp::Ref<sp::Animator>;
    for (int n = 1; n <= SlotDealer::kSlots; ++n) {
        const std::string nr = std::to_string(n);
        const size_t k = size_t(n - 1);
        b.NeedsSet("pos" + nr, "slot " + nr)
            .Field("pos" + nr, [k](T& t) -> SlotRef& { return t.pos[k]; })
            .Routine("setToPos" + nr, [n](T& t) { return t.DealIntoSlot(n); });
        // Canvas controllers take the slots' animation controllers on start.
        if (picture == DealtPicture::Sprite)
            b.NeedsSet("pos" + nr + "Anim", "slot " + nr + "'s animation controller")
                .Field("pos" + nr + "Anim", [k](T& t) -> AnimRef& { return t.posAnim[k]; });
    }
}

} // namespace game
