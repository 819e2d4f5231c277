// DragableObjectFrom, the canvas slot game's item: a UI image dealt into a
// slot, dragged by the canvas pointer (its pivot on the pointer) and judged
// at the release against its own container: closer than the container's
// radius (canvas pixels, strictly) is a correct drop (the slot handed back,
// a new deal, the container picture, a bar step, sound 0, the item gone);
// anything else plays sound 1 and slides the item home 90 pixels a frame.
// An item whose number is not 1, 2 or 3 stays where it was released.
#pragma once

#include "game/canvas/canvas_item.h"

#include <string>

namespace game {

class DragableObjectFrom : public CanvasItem<3> {
  public:
    static constexpr DropFeedback kFeedback = CanvasFeedback(false);

    int dropNR = 0;

    int DropNR() const { return dropNR; }
    void DropNR(int v) { dropNR = v; }
    void TakeDropNumber(int n) override { dropNR = n; }

  protected:
    int OwnContainer() const override { return dropNR; }
    const DropFeedback& Feedback() const override { return kFeedback; }
    void JudgeRelease(DragSource source) override;
    float Radius(int k) const override;

  private:
    std::string parentName;
};

void RegisterDragableObjectFrom(sp::Registry& r);

} // namespace game
