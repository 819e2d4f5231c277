// SlotDealer: what the slot-fed controllers share, in the sprite world and on
// the canvas (Dealer). Three slots, each dealt by one routine ("setToPos1" ..
// "setToPos3"): the slot's waiting flag goes up, the deal waits (the canvas
// deals with no sound, the world's with its deal sound), fires "PosMove" on
// the slot, clones the draggable template into the slot with the next pool
// picture and its container number, and marks the slot full. While `startUp`
// is set a finished deal into slot 1 starts slot 2's and slot 2's starts slot
// 3's; slot 3's ends the start-up. A deal that finds the pool used up leaves
// its slot empty and tells the controller (SlotLeftEmpty). With
// `eachPictureInEverySlot` (the size game) every run of deals is a chain 1, 2,
// 3 that gives one pool picture to all three slots, and the pool moves on
// after the third.
//
// A slot never holds two pictures: a deal whose slot still holds one when its
// wait ends waits for the slot to be emptied and then deals like a refill, and
// a deal started while another waits for the same slot is dropped.
//
// On start the scene opens (Dealer), the pool is taken (on the canvas also
// the slots' animation controllers), and after the start delay the first
// deal begins (FirstDeal). What a controller supplies is listed in
// drag_family.h.
#pragma once

#include "game/shared/drop_point.h"
#include "game/sorting/dealer.h"
#include "game/sorting/kind_rules.h"
#include "platform/anim/animator.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace game {

class SlotDealer : public Dealer {
  public:
    static constexpr int kSlots = 3;

    // Authored.
    std::array<sp::Ref<sp::SceneObject>, kSlots> pos;  ///< "pos1".."pos3": the slot transforms "POS1".."POS3"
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
    int ArrayItemNr() const { return arrayItemNr; }
    bool StartUp() const { return startUp; }

    void Start() override;
    virtual void ItemInOrder() = 0;

    // The board of the slot-fed games: a sorted picture frees its slot and deals again.
    void FreeSlot(int n) override { PosFull(n) = false; }
    void ItemSorted() override { ItemInOrder(); }

    /// Waits `time` seconds, then makes the first deal (FirstDeal).
    sp::Routine StartGameAfterTime(float time);
    sp::Routine setToPos1() { return DealIntoSlot(1); }
    sp::Routine setToPos2() { return DealIntoSlot(2); }
    sp::Routine setToPos3() { return DealIntoSlot(3); }
    /// The deal into slot n (1 to 3), as started by "setToPosN".
    sp::Routine DealIntoSlot(int n);

  protected:
    explicit SlotDealer(DealtPicture space = DealtPicture::Sprite) : Dealer(space) {}

    struct DealRules {
        float startDelaySeconds = 0.5f; ///< from the start to the first deal's wait
        float dealWaitSeconds = 0.5f;
        int dealSound = 2;                   ///< one-shot sound played as the item appears; kNoSound for none
        bool eachPictureInEverySlot = false; ///< one picture into slots 1, 2 and 3, then the next
    };
    virtual DealRules Dealing() const = 0;
    /// The canvas games' dealing: the first deal 0.1 s after start, 0.5 s waits, no sound.
    static DealRules CanvasDealing() {
        return {.startDelaySeconds = 0.1f, .dealWaitSeconds = 0.5f, .dealSound = kNoSound};
    }
    /// Takes the controller's containers on start, after the pool.
    virtual void TakeContainers() {}
    /// The first deal after the start delay: slot 1's.
    virtual void FirstDeal() { StartDeal(1); }
    /// A deal into slot n found the pool used up; the slot stays empty.
    virtual void SlotLeftEmpty(int n) { (void)n; }
    /// A deal that waited for slot n to be emptied takes it now; a controller
    /// clears here what ItemInOrder clears when it starts a deal.
    virtual void SlotClaimed(int n) { (void)n; }
    /// True once per game, and only while no slot holds a picture and no deal
    /// waits: the completion test's last word, so a game completes once.
    bool CompleteOnce();
    /// The completion window on and "GameComplete" started, once per game (CompleteOnce).
    void Complete();
    void StartDeal(int n);
    /// The multi-container games' ItemInOrder: while fewer than `deals`
    /// pictures are dealt, a refill (RefillFirstEmptySlot); then the game
    /// completes once every container that one of the first `deals` pool
    /// pictures names is full.
    void MultiGameInOrder(std::span<const sp::Ref<DropPoint>> containers, int deals);
    /// The multi-container games' refill: a deal into the first empty slot
    /// (slots after it are not looked at). When that slot's deal is still in
    /// its wait, the refill is held and made once that deal has been made,
    /// with the usual wait, so quick sorting loses no deal.
    void RefillFirstEmptySlot();

    int arrayItemNr = 0;
    int indexNr = 0;
    std::array<sp::Ref<sp::SceneObject>, kSlots> tempGo; ///< the item last cloned into each slot
    std::array<bool, kSlots> settingPos{};               ///< a deal into the slot is in its wait
    std::array<bool, kSlots> posFull{};                  ///< the slot holds an item
    bool startUp = true;
    bool completed = false; ///< the completion has run
    int heldRefills = 0;    ///< refills waiting for a deal in its wait to be made
};

/// The slot games' controller (ManagerPos, InstantiateToPos): three slots,
/// three containers matched by the picture's container number.
class SlotGame : public SlotDealer, public ContainerPictures {
  public:
    /// Containers 1 to 3's DropPoints; the flag of container N stands for slot N.
    std::array<sp::Ref<DropPoint>, kSlots> dpS;

    // Properties
    std::vector<int>& DropNrArray() { return dropNrArray; }

    // The board of the slot game's rules.
    void ShowSorted(int k, const std::string& picture, sp::SceneObject&) override {
        ShowContainerPicture(objectNames, completePrefabs, k, picture);
    }
    /// While pictures are left, the first slot (in the order 1, 2, 3) that
    /// gave its item to its container has its flag cleared and is dealt;
    /// nothing is started while that slot's deal waits (that deal fills it).
    /// Once the pool is used up, the game completes when all three flags are up.
    void ItemInOrder() override;

  protected:
    using SlotDealer::SlotDealer;
    void SlotLeftEmpty(int n) override {
        // The slot stays empty with its flag raised again, so the drop that
        // raises the last flag still completes the game; the completion test
        // runs as a drop would run it.
        if (DropPoint* dp = dpS[size_t(n - 1)].get()) dp->containerfull = true;
        ItemInOrder();
    }
    void SlotClaimed(int n) override { dpS[size_t(n - 1)]->containerfull = false; }

  private:
    std::vector<int> dropNrArray; ///< exposed, never filled
};

/// Registers the dealer's authored fields, its deal routines and its needs on a controller's type.
template <class T>
void RegisterSlotDealer(sp::TypeBuilder<T>& b, DealtPicture picture = DealtPicture::Sprite) {
    RegisterDealer(b, picture, "a drag handler to deal");
    using SlotRef = sp::Ref<sp::SceneObject>;
    using AnimRef = sp::Ref<sp::Animator>;
    for (int n = 1; n <= SlotDealer::kSlots; ++n) {
        const std::string nr = std::to_string(n);
        const size_t k = size_t(n - 1);
        b.NeedsSet("pos" + nr, "slot " + nr)
            .Field("pos" + nr, [k](T& t) -> SlotRef& { return t.pos[k]; })
            .Routine("setToPos" + nr, [n](T& t) { return t.DealIntoSlot(n); });
        if (picture == DealtPicture::Sprite)
            b.NeedsSet("pos" + nr + "Anim", "slot " + nr + "'s animation controller")
                .Field("pos" + nr + "Anim", [k](T& t) -> AnimRef& { return t.posAnim[k]; });
    }
    for (const char* slot : {"POS1", "POS2", "POS3"})
        b.NeedsNamed(slot, "a slot its items tell by name");
    b.NeedsSet("confettiWindow", "the completion window").Op("ItemInOrder", [](T& t) { t.ItemInOrder(); });
}

} // namespace game
