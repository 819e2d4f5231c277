// DragableObjectMoving, the canvas moving game's item: a UI image rolled out
// at a position, dragged by the canvas pointer (its pivot on the pointer) and
// judged at the release against its own container: closer than that
// container's radius (canvas pixels, strictly) is a correct drop (its
// position marked placed, the controller's count one up and checked, a bar
// step, sound 0, the item gone; no picture at the container, no panda);
// anything else plays sound 1 and slides the item home 90 pixels a frame. An
// item whose number is not 1, 2 or 3 stays where it was released.
#pragma once

#include "game/canvas/instantiate_to_pos_moving.h"
#include "game/sorting/drag_picture.h"

namespace game {

class DragableObjectMoving : public DragPicture<DragableObjectMoving, Kind::Moving, InstantiateToPosMoving,
                                                CanvasPointerDrag, DragSpace::Canvas, 3, 90>,
                             public DropNRNumber {
  public:
    static constexpr DropFeedback kFeedback = CanvasFeedback(false);
    static constexpr int kPositions = 18;
    static constexpr MovingMarks kMarks{.lastMarkedPosition = kPositions, .showPicture = false};
};

void RegisterDragableObjectMoving(sp::Registry& r);

} // namespace game
