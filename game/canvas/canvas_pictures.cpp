// The canvas games' controllers and drag items, registered under their names
// with their fields.
#include "game/canvas/canvas_pictures.h"

#include <tuple>

namespace game {

namespace {
/// A slot-fed canvas controller: the dealer's fields, the container pictures
/// and containers 1 to N's DropPoints, authored as "dpS1" .. "dpSN".
template <class T> void RegisterCanvasSlotDealer(sp::Registry& r, const char* name) {
    // The builder is taken with auto and passed on by reference, so the dealer, the container
    // pictures and the loop below all add to the one registration of T.
    auto b = r.Add<T>(name);
    RegisterSlotDealer(b, DealtPicture::CanvasImage);
    RegisterContainerPictures(b);
    // The number of containers comes from the type of T's dpS array, so a controller with a longer
    // array gets more fields with no change here. This also means dpS must be a type
    // std::tuple_size knows, such as std::array.
    for (size_t k = 0; k < std::tuple_size_v<decltype(T::dpS)>; ++k) {
        const std::string nr = std::to_string(k + 1);
        // The accessor captures k by value, since the loop variable is gone by the time the field
        // is read. Index 0 is authored as "dpS1", index 9 as "dpS10".
        b.NeedsSet("dpS" + nr, "container " + nr + "'s DropPoint")
            .Field("dpS" + nr, [k](T& t) -> sp::Ref<DropPoint>& { return t.dpS[k]; });
    }
}
} // namespace

// Registers the four controllers first, then the four items whose needs name them. The strings are
// the names that authored scenes and templates refer to, so renaming a C++ class must leave its
// string alone.
void RegisterCanvasGames(sp::Registry& r) {
    RegisterCanvasSlotDealer<InstantiateToPos>(r, "InstantiateToPos");
    RegisterCanvasSlotDealer<InstantiateToPosMultipleDropPoints>(r, "InstantiateToPosMultipleDropPoints");

    using Sizes = InstantiateToPosDifferentSizes;
    auto sizes = r.Add<Sizes>("InstantiateToPosDifferentSizes");
    // The size game does not go through the helper above: its containers come from
    // RegisterContainerNeeds, and its clones must carry a UIRect because the deal writes their
    // size into it.
    RegisterSizeDealer(sizes, DealtPicture::CanvasImage);
    RegisterContainerNeeds(sizes, 3);
    sizes.NeedsTemplateWith<sp::UIRect>("dragablePrefab", "a UI rectangle to size")
        .Fields(
            {{"prefabObject", &Sizes::prefabObject}, {"distanceToDropPoint", &Sizes::distanceToDropPoint}});
    // Each slot gets its own routine name, "setSizeToPos1" to "setSizeToPos3". The lambda holds
    // its own copy of n, so "setSizeToPos2" goes on dealing into slot 2 after the loop has ended.
    for (int n = 1; n <= 3; ++n)
        sizes.Routine("setSizeToPos" + std::to_string(n), [n](Sizes& t) { return t.DealIntoSlot(n); });

    using Moving = InstantiateToPosMoving;
    auto moving = r.Add<Moving>("InstantiateToPosMoving");
    RegisterRollOutDealer(moving, DealtPicture::CanvasImage);
    moving.NeedsSet("camAnim", "the camera's animation controller")
        .NeedsSet("trainTrackAnim", "the train track's animation controller")
        .NeedsSet("confettiWindow", "the completion window")
        .Fields({{"camAnim", &Moving::camAnim}, {"trainTrackAnim", &Moving::trainTrackAnim}});

    RegisterPicture<DragableObjectFrom>(r, "DragableObjectFrom",
                                        "the canvas slot game's controller InstantiateToPos")
        .Field("dropNR", &DragableObjectFrom::dropNR);
    RegisterPicture<DragableObjectMultiple>(
        r, "DragableObjectMultiple",
        "the canvas multi-container game's controller InstantiateToPosMultipleDropPoints")
        .Field("dropNR", &DragableObjectMultiple::dropNR);
    // The size item's number is registered as "dropNr", while the other three items use "dropNR".
    // The spelling is part of the authored data, so the two must not be unified here alone.
    RegisterPicture<DragableObject>(r, "DragableObject",
                                    "the canvas size game's controller InstantiateToPosDifferentSizes")
        .Field("dropNr", &DragableObject::dropNr);
    RegisterPicture<DragableObjectMoving>(r, "DragableObjectMoving",
                                          "the canvas moving game's controller InstantiateToPosMoving")
        .Field("dropNR", &DragableObjectMoving::dropNR);
}

} // namespace game
