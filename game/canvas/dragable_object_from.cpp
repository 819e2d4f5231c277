// The canvas slot game's item; see dragable_object_from.h.
#include "game/canvas/dragable_object_from.h"

namespace game {

void RegisterDragableObjectFrom(sp::Registry& r) {
    RegisterPicture<DragableObjectFrom>(r, "DragableObjectFrom",
                                        "the canvas slot game's controller InstantiateToPos")
        .Field("dropNR", &DragableObjectFrom::dropNR);
}

} // namespace game
