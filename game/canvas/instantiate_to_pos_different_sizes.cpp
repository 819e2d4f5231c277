// The canvas size game's controller; see instantiate_to_pos_different_sizes.h.
#include "game/canvas/instantiate_to_pos_different_sizes.h"

#include "game/canvas/canvas_drag.h"
#include "game/sorting/size_rules.h"

namespace game {

float InstantiateToPosDifferentSizes::RadiusOf(int n) const {
    return CanvasRadius(distanceToDropPoint, n);
}

void InstantiateToPosDifferentSizes::Start() {
    TakePoolAndSlotAnimators();
    StartRoutine(ExecuteAfterTime(kStartDelaySeconds));
}

sp::Routine InstantiateToPosDifferentSizes::ExecuteAfterTime(float time) {
    co_await sp::Wait{time};
    ItemInOrder();
}

void InstantiateToPosDifferentSizes::ItemInOrder() {
    if (arrayItemNr < PoolSize()) {
        ShuffleSizeArray();
        StartDeal(1);
        return;
    }
    Complete();
}

void InstantiateToPosDifferentSizes::ShuffleSizeArray() {
    ShuffleSizeOrder(sizeArrayOrder);
}

sp::Vec2 InstantiateToPosDifferentSizes::SizeOfBox() {
    boxSize = SizeOfDeal(sizeArrayOrder, indexNr, smallSize, mediumSize, largeSize, tempSizeValue);
    return boxSize;
}

void InstantiateToPosDifferentSizes::ResetArrayPos() {
    ResetSizeOrder(sizeArrayOrder);
    indexNr = 0;
}

void InstantiateToPosDifferentSizes::DressClone(sp::SceneObject& clone, sp::SceneObject& picture) {
    CanvasSlotDealer::DressClone(clone, picture);
    auto* cloneRect = clone.GetComponent<sp::UIRect>();
    rect = cloneRect ? cloneRect->ref<sp::UIRect>() : sp::Ref<sp::UIRect>();
    const sp::Vec2 size = SizeOfBox();
    if (rect) rect->size = size;
    // The size is the container, whatever the picture's own number.
    clone.GetComponent<DealtItem>()->TakeDropNumber(tempSizeValue);
}

void InstantiateToPosDifferentSizes::Update() {
    if (!dpS1->IsFull() || !dpS2->IsFull() || !dpS3->IsFull()) return;
    ResetArrayPos();
    dpS1->containerfull = false;
    dpS2->containerfull = false;
    dpS3->containerfull = false;
    // Each full container took one of the set's items, so the three slots are free.
    posFull.fill(false);
    ItemInOrder();
}

void RegisterInstantiateToPosDifferentSizes(sp::Registry& r) {
    using T = InstantiateToPosDifferentSizes;
    auto b = r.Add<T>("InstantiateToPosDifferentSizes");
    RegisterCanvasSlotDealer(b);
    RegisterContainerNeeds(b, 3);
    b.NeedsTemplateWith<sp::UIRect>("dragablePrefab", "a UI rectangle to size")
        .NeedsSet("dpS1", "container 1's DropPoint")
        .NeedsSet("dpS2", "container 2's DropPoint")
        .NeedsSet("dpS3", "container 3's DropPoint")
        .Field("prefabObject", &T::prefabObject)
        .Field("distanceToDropPoint", &T::distanceToDropPoint)
        .Field("smallSize", &T::smallSize)
        .Field("mediumSize", &T::mediumSize)
        .Field("largeSize", &T::largeSize)
        .Field("dpS1", &T::dpS1)
        .Field("dpS2", &T::dpS2)
        .Field("dpS3", &T::dpS3);
    for (int n = 1; n <= 3; ++n)
        b.Routine("setSizeToPos" + std::to_string(n), [n](T& t) { return t.DealIntoSlot(n); });
}

} // namespace game
