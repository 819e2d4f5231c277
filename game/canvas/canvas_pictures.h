// The canvas games' drag items: UI images dragged by the canvas pointer (their
// pivot on the pointer) and judged at the release against their own container
// (the size game's: the container of their size): closer than that
// container's radius (canvas pixels, strictly) is a correct drop, played by
// the kind's rules with a bar step, sound 0 and the item gone; anything else
// plays sound 1 and slides the item home. An item whose number is none of its
// containers stays where it was released. Each is a declaration over
// DragPicture of its own constants.
#pragma once

#include "game/canvas/instantiate_to_pos.h"
#include "game/canvas/instantiate_to_pos_different_sizes.h"
#include "game/canvas/instantiate_to_pos_moving.h"
#include "game/canvas/instantiate_to_pos_multiple_drop_points.h"
#include "game/sorting/drag_picture.h"

namespace game {

/// The slot game's: the slot handed back, a new deal, the container picture;
/// home at 90 pixels a frame.
class DragableObjectFrom : public DragPicture<DragableObjectFrom, Kind::Slot, InstantiateToPos,
                                              CanvasPointerDrag, DragSpace::Canvas, 3, 90>,
                           public DropNRNumber {
  public:
    static constexpr DropFeedback kFeedback = CanvasFeedback(false);
};

/// The multi-container game's (numbers 1 to 10): the slot handed back, a new
/// deal, the container shows the item's picture, the panda's cheer; home at
/// 85 pixels a frame.
class DragableObjectMultiple
    : public DragPicture<DragableObjectMultiple, Kind::Multi, InstantiateToPosMultipleDropPoints,
                         CanvasPointerDrag, DragSpace::Canvas, 10, 85>,
      public DropNRNumber {
  public:
    static constexpr DropFeedback kFeedback = CanvasFeedback(true);
};

/// The size game's, dealt into a slot at one of three sizes: the container
/// marked full, its pictures named like the item's shown, its marker on; home
/// at 90 pixels a frame.
class DragableObject : public DragPicture<DragableObject, Kind::Size, InstantiateToPosDifferentSizes,
                                          CanvasPointerDrag, DragSpace::Canvas, 3, 90>,
                       public DropNrNumber {
  public:
    static constexpr DropFeedback kFeedback = CanvasFeedback(false);
};

/// The moving game's, rolled out at a position: the position marked placed,
/// the controller's count one up and checked; no picture at the container, no
/// panda; home at 90 pixels a frame.
class DragableObjectMoving : public DragPicture<DragableObjectMoving, Kind::Moving, InstantiateToPosMoving,
                                                CanvasPointerDrag, DragSpace::Canvas, 3, 90>,
                             public DropNRNumber {
  public:
    static constexpr DropFeedback kFeedback = CanvasFeedback(false);
    static constexpr MovingMarks kMarks{.lastMarkedPosition = 18, .showPicture = false};
};

} // namespace game
