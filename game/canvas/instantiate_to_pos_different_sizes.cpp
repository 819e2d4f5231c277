// The canvas size game's controller; see instantiate_to_pos_different_sizes.h.
#include "game/canvas/instantiate_to_pos_different_sizes.h"

namespace game {

// The rectangle is kept in the member rect, which is replaced on each call and so refers to the
// latest clone. A clone without a UIRect leaves rect empty and keeps its size.
void InstantiateToPosDifferentSizes::SizeClone(sp::SceneObject& clone, const sp::Vec2& size) {
    rect = sp::RefTo(clone.GetComponent<sp::UIRect>());
    if (rect) rect->size = size;
}

void RegisterInstantiateToPosDifferentSizes(sp::Registry& r) {
    using T = InstantiateToPosDifferentSizes;
    // SizeClone needs a UIRect on the template, hence the need declared below for
    // "dragablePrefab".
    auto b = r.Add<T>("InstantiateToPosDifferentSizes");
    RegisterSizeDealer(b, DealtPicture::CanvasImage);
    RegisterContainerNeeds(b, 3);
    b.NeedsTemplateWith<sp::UIRect>("dragablePrefab", "a UI rectangle to size")
        .Fields({{"prefabObject", &T::prefabObject}, {"distanceToDropPoint", &T::distanceToDropPoint}});
    // Capturing n by value ties each routine to its own slot.
    for (int n = 1; n <= 3; ++n)
        b.Routine("setSizeToPos" + std::to_string(n), [n](T& t) { return t.DealIntoSlot(n); });
}

} // namespace game
