// DragableObjectFrom, the canvas slot game's item: a UI image dealt into a
// slot, dragged by the canvas pointer (its pivot on the pointer) and judged
// at the release against its own container: closer than the container's
// radius (canvas pixels, strictly) is a correct drop (the slot handed back,
// a new deal, the container picture, a bar step, sound 0, the item gone);
// anything else plays sound 1 and slides the item home 90 pixels a frame.
// An item whose number is not 1, 2 or 3 stays where it was released.
#pragma once

#include "game/canvas/canvas_drag.h"

#include <array>
#include <string>

namespace game {

class DragableObjectFrom : public sp::Component,
                           public CanvasDrag,
                           public DealtItem,
                           public sp::AutoplayCanvasTarget {
  public:
    static constexpr float kSlideStepPerFrame = 90;
    static constexpr DropFeedback kFeedback = CanvasFeedback(false);

    std::array<sp::Ref<sp::SceneObject>, 3> dropPoint; ///< containers 1 to 3, by tag on creation
    sp::Vec3 initalPos{};                              ///< home in the slot, canvas pixels
    int dropNR = 0;
    bool enableTransform = false; ///< sliding home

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

  private:
    std::string parentName;
};

void RegisterDragableObjectFrom(sp::Registry& r);

} // namespace game
