// DragableObjectFrom, the canvas slot game's item: a UI image dealt into a
// slot, dragged by the canvas pointer (its pivot on the pointer) and judged
// at the release against its own container: closer than the container's
// radius (canvas pixels, strictly) is a correct drop (the slot handed back,
// a new deal, the container picture, a bar step, sound 0, the item gone);
// anything else plays sound 1 and slides the item home 90 pixels a frame.
// An item whose number is not 1, 2 or 3 stays where it was released.
#pragma once

#include "game/canvas/instantiate_to_pos.h"
#include "game/sorting/drag_picture.h"

namespace game {

class DragableObjectFrom : public DragPicture<DragableObjectFrom, Kind::Slot, InstantiateToPos,
                                              CanvasPointerDrag, DragSpace::Canvas, 3, 90>,
                           public DropNRNumber {
  public:
    static constexpr DropFeedback kFeedback = CanvasFeedback(false);
};

void RegisterDragableObjectFrom(sp::Registry& r);

} // namespace game
