// The canvas games' drag items, registered under their names with their fields.
#include "game/canvas/canvas_pictures.h"

namespace game {

void RegisterCanvasPictures(sp::Registry& r) {
    RegisterPicture<DragableObjectFrom>(r, "DragableObjectFrom",
                                        "the canvas slot game's controller InstantiateToPos")
        .Field("dropNR", &DragableObjectFrom::dropNR);
    RegisterPicture<DragableObjectMultiple>(
        r, "DragableObjectMultiple",
        "the canvas multi-container game's controller InstantiateToPosMultipleDropPoints")
        .Field("dropNR", &DragableObjectMultiple::dropNR);
    RegisterPicture<DragableObject>(r, "DragableObject",
                                    "the canvas size game's controller InstantiateToPosDifferentSizes")
        .Field("dropNr", &DragableObject::dropNr);
    RegisterPicture<DragableObjectMoving>(r, "DragableObjectMoving",
                                          "the canvas moving game's controller InstantiateToPosMoving")
        .Field("dropNR", &DragableObjectMoving::dropNR);
}

} // namespace game
