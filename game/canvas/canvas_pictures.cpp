// The canvas games' drag items, registered under their names with their
// fields; each is declared over DragPicture in its header.
#include "game/canvas/dragable_object.h"
#include "game/canvas/dragable_object_from.h"
#include "game/canvas/dragable_object_moving.h"
#include "game/canvas/dragable_object_multiple.h"

namespace game {

void RegisterDragableObjectFrom(sp::Registry& r) {
    RegisterPicture<DragableObjectFrom>(r, "DragableObjectFrom",
                                        "the canvas slot game's controller InstantiateToPos")
        .Field("dropNR", &DragableObjectFrom::dropNR);
}

void RegisterDragableObjectMultiple(sp::Registry& r) {
    RegisterPicture<DragableObjectMultiple>(
        r, "DragableObjectMultiple",
        "the canvas multi-container game's controller InstantiateToPosMultipleDropPoints")
        .Field("dropNR", &DragableObjectMultiple::dropNR);
}

void RegisterDragableObject(sp::Registry& r) {
    RegisterPicture<DragableObject>(r, "DragableObject",
                                    "the canvas size game's controller InstantiateToPosDifferentSizes")
        .Field("dropNr", &DragableObject::dropNr);
}

void RegisterDragableObjectMoving(sp::Registry& r) {
    RegisterPicture<DragableObjectMoving>(r, "DragableObjectMoving",
                                          "the canvas moving game's controller InstantiateToPosMoving")
        .Field("dropNR", &DragableObjectMoving::dropNR);
}

} // namespace game
