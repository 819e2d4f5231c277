// DragableObject, the canvas size game's item: a UI image dealt into a slot
// at one of three sizes, dragged by the canvas pointer (its pivot on the
// pointer) and judged at the release against the container of its size:
// closer than that container's radius (canvas pixels, strictly) is a correct
// drop (the container marked full, its pictures named like the item's shown,
// a bar step, sound 0, the container's marker on, the item gone); anything
// else plays sound 1 and slides the item home 90 pixels a frame. An item
// whose number is not 1, 2 or 3 stays where it was released.
#pragma once

#include "game/canvas/canvas_item.h"

namespace game {

class DragableObject : public CanvasItem<3> {
  public:
    static constexpr DropFeedback kFeedback = CanvasFeedback(false);

    int dropNr = 0; ///< the item's size, which is its container

    int DropNr() const { return dropNr; }
    void DropNr(int v) { dropNr = v; }
    void TakeDropNumber(int n) override { dropNr = n; }

  protected:
    int OwnContainer() const override { return dropNr; }
    const DropFeedback& Feedback() const override { return kFeedback; }
    void JudgeRelease(DragSource source) override;
    float Radius(int k) const override;
};

void RegisterDragableObject(sp::Registry& r);

} // namespace game
