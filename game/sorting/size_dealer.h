// SizeDealer: the size games' dealing, in the sprite world (a size is a local
// scale, ManagerDifferentSizes) and on the canvas (a size is a UI rectangle's
// size in pixels, InstantiateToPosDifferentSizes). Each picture of the pool is
// dealt into the three slots, once small, once medium and once large in a
// shuffled order of sizes; the size is the item's container number (1 small,
// 2 medium, 3 large). The items never call the controller: it looks at the
// three containers every frame and, once all three are full, clears their
// flags in that same frame and deals the next picture, so each picture deals
// exactly once. When the pool is used up the game completes.
#pragma once

#include "game/shared/drop_point.h"
#include "game/sorting/slot_dealer.h"

#include <array>
#include <utility>

namespace game {

template <class Size> class SizeDealer : public SlotDealer {
  public:
    // Authored.
    Size smallSize, mediumSize, largeSize;
    sp::Ref<DropPoint> dpS1, dpS2, dpS3; ///< the small, medium and large containers

    const std::array<int, 3>& SizeArrayOrder() const { return sizeArrayOrder; }

    void Update() override {
        if (!dpS1->IsFull() || !dpS2->IsFull() || !dpS3->IsFull()) return;
        ResetArrayPos();
        dpS1->containerfull = false;
        dpS2->containerfull = false;
        dpS3->containerfull = false;
        // Each full container took one of the set's items, so the three slots are free.
        posFull.fill(false);
        ItemInOrder();
    }
    void ItemInOrder() override {
        if (arrayItemNr < PoolSize()) {
            ShuffleSizeArray();
            StartDeal(1);
            return;
        }
        Complete();
    }

  protected:
    SizeDealer(DealtPicture space, Size small, Size medium, Size large)
        : SlotDealer(space), smallSize(small), mediumSize(medium), largeSize(large) {}

    DealRules Dealing() const override {
        DealRules rules = InWorld() ? DealRules{.dealWaitSeconds = 0.5f, .dealSound = 5} : CanvasDealing();
        rules.eachPictureInEverySlot = true;
        return rules;
    }
    /// After the start delay, ItemInOrder (so an empty pool completes at once).
    void FirstDeal() override { ItemInOrder(); }
    /// The pool picture, the size of this deal (SizeOfBox) and that size as the
    /// container number of every dealt handler on the clone.
    void DressClone(sp::SceneObject& clone, sp::SceneObject& picture) override {
        SlotDealer::DressClone(clone, picture);
        SizeClone(clone, SizeOfBox());
        GiveNumber(clone, tempSizeValue);
        tempSizeValue = 0;
    }
    /// Gives the clone the size dealt.
    virtual void SizeClone(sp::SceneObject& clone, const Size& size) = 0;

    /// A forward Fisher-Yates shuffle of the set's sizes for slots 1 to 3:
    /// entry i swaps with a random r, i <= r < 3.
    void ShuffleSizeArray() {
        for (int i = 0; i < 3; ++i) {
            const int r = sp::engine().random().Range(i, 3);
            std::swap(sizeArrayOrder[size_t(i)], sizeArrayOrder[size_t(r)]);
        }
    }
    /// The size of this deal of the set; its number (1, 2, or 3 for any other
    /// value) in `tempSizeValue`.
    Size SizeOfBox() {
        const int n = sizeArrayOrder[size_t(indexNr)];
        tempSizeValue = n == 1 || n == 2 ? n : 3;
        boxSize = tempSizeValue == 1 ? smallSize : tempSizeValue == 2 ? mediumSize : largeSize;
        return boxSize;
    }
    void ResetArrayPos() {
        sizeArrayOrder = {1, 2, 3};
        indexNr = 0;
    }

    Size boxSize{};
    std::array<int, 3> sizeArrayOrder{1, 2, 3};
    int tempSizeValue = 0;
};

/// Registers the size dealer's fields and needs (with the slot dealer's).
template <class T> void RegisterSizeDealer(sp::TypeBuilder<T>& b, DealtPicture picture) {
    RegisterSlotDealer(b, picture);
    b.Field("smallSize", &T::smallSize).Field("mediumSize", &T::mediumSize).Field("largeSize", &T::largeSize);
    const char* const sizes[] = {"small", "medium", "large"};
    for (int n = 1; n <= 3; ++n) {
        const std::string field = "dpS" + std::to_string(n);
        b.NeedsSet(field, std::string("the ") + sizes[n - 1] + " container's DropPoint")
            .Field(field, [n](T& t) -> sp::Ref<DropPoint>& {
                return n == 1 ? t.dpS1 : n == 2 ? t.dpS2 : t.dpS3;
            });
    }
}

} // namespace game
