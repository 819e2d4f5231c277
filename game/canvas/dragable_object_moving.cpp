// The canvas moving game's item; see dragable_object_moving.h.
#include "game/canvas/dragable_object_moving.h"

namespace game {

void RegisterDragableObjectMoving(sp::Registry& r) {
    RegisterPicture<DragableObjectMoving>(r, "DragableObjectMoving",
                                          "the canvas moving game's controller InstantiateToPosMoving")
        .Field("dropNR", &DragableObjectMoving::dropNR);
}

} // namespace game
