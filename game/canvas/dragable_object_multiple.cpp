// The canvas multi-container game's item; see dragable_object_multiple.h.
#include "game/canvas/dragable_object_multiple.h"

namespace game {

void RegisterDragableObjectMultiple(sp::Registry& r) {
    RegisterPicture<DragableObjectMultiple>(
        r, "DragableObjectMultiple",
        "the canvas multi-container game's controller InstantiateToPosMultipleDropPoints")
        .Field("dropNR", &DragableObjectMultiple::dropNR);
}

} // namespace game
