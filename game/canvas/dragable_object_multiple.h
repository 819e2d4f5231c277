// DragableObjectMultiple, the canvas multi-container game's item: a UI image
// dealt into a slot, dragged by the canvas pointer (its pivot on the
// pointer) and judged at the release against its own container only:
// closer than that container's radius (canvas pixels, strictly) is a correct
// drop (the slot handed back, a new deal, the container shows the item's
// picture, a bar step, the panda's cheer, sound 0, the item gone); anything
// else plays sound 1 and slides the item home 85 pixels a frame. An item
// whose number is not 1 to 10 stays where it was released.
#pragma once

#include "game/canvas/canvas_drag.h"

#include <array>
#include <string>

namespace game {

class DragableObjectMultiple : public sp::Component,
                               public CanvasDrag,
                               public DealtItem,
                               public sp::AutoplayCanvasTarget {
  public:
    static constexpr int kContainers = 10;
    static constexpr float kSlideStepPerFrame = 85;
    static constexpr DropFeedback kFeedback = CanvasFeedback(true);

    std::array<sp::Ref<sp::SceneObject>, kContainers> dropPoint; ///< "dropPoint1".."dropPoint10", by tag
    std::array<sp::Ref<DropPoint>, kContainers> dp;              ///< "dp1".."dp10", taken on start
    sp::Vec3 initalPos{};                                        ///< home in the slot, canvas pixels
    bool enableTransform = false;                                ///< sliding home
    int dropNR = 0;

    int DropNR() const { return dropNR; }
    void DropNR(int v) { dropNR = v; }
    void TakeDropNumber(int n) override { dropNR = n; }

    void Awake() override;
    void Start() override;
    void Update() override;

    bool AutoplayCanvasDrag(sp::Vec2& from, sp::Vec2& to, std::string& piece) const override;

  protected:
    sp::Component& DraggedItem() override { return *this; }
    void DragReleased(DragSource source) override;
    void DragCancelled() override { PlayCancelledDrop(kFeedback, enableTransform); }
};

void RegisterDragableObjectMultiple(sp::Registry& r);

} // namespace game
