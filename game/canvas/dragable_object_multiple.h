// DragableObjectMultiple, the canvas multi-container game's item: a UI image
// dealt into a slot, dragged by the canvas pointer (its pivot on the
// pointer) and judged at the release against its own container only:
// closer than that container's radius (canvas pixels, strictly) is a correct
// drop (the slot handed back, a new deal, the container shows the item's
// picture, a bar step, the panda's cheer, sound 0, the item gone); anything
// else plays sound 1 and slides the item home 85 pixels a frame. An item
// whose number is not 1 to 10 stays where it was released.
#pragma once

#include "game/canvas/instantiate_to_pos_multiple_drop_points.h"
#include "game/sorting/drag_picture.h"

namespace game {

class DragableObjectMultiple
    : public DragPicture<DragableObjectMultiple, Kind::Multi, InstantiateToPosMultipleDropPoints,
                         CanvasPointerDrag, DragSpace::Canvas, 10, 85>,
      public DropNRNumber {
  public:
    static constexpr DropFeedback kFeedback = CanvasFeedback(true);
};

void RegisterDragableObjectMultiple(sp::Registry& r);

} // namespace game
