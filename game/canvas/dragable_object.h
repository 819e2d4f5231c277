// DragableObject, the canvas size game's item: a UI image dealt into a slot
// at one of three sizes, dragged by the canvas pointer (its pivot on the
// pointer) and judged at the release against the container of its size:
// closer than that container's radius (canvas pixels, strictly) is a correct
// drop (the container marked full, its pictures named like the item's shown,
// a bar step, sound 0, the container's marker on, the item gone); anything
// else plays sound 1 and slides the item home 90 pixels a frame. An item
// whose number is not 1, 2 or 3 stays where it was released.
#pragma once

#include "game/canvas/instantiate_to_pos_different_sizes.h"
#include "game/sorting/drag_picture.h"

namespace game {

class DragableObject : public DragPicture<DragableObject, Kind::Size, InstantiateToPosDifferentSizes,
                                          CanvasPointerDrag, DragSpace::Canvas, 3, 90>,
                       public DropNrNumber {
  public:
    static constexpr DropFeedback kFeedback = CanvasFeedback(false);
};

void RegisterDragableObject(sp::Registry& r);

} // namespace game
