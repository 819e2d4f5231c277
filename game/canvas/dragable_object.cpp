// The canvas size game's item; see dragable_object.h.
#include "game/canvas/dragable_object.h"

namespace game {

void RegisterDragableObject(sp::Registry& r) {
    RegisterPicture<DragableObject>(r, "DragableObject",
                                    "the canvas size game's controller InstantiateToPosDifferentSizes")
        .Field("dropNr", &DragableObject::dropNr);
}

} // namespace game
