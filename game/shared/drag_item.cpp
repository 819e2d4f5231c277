// The scene's drag items; see drag_item.h.
#include "game/shared/drag_item.h"

#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace game {

// Depth is 0 here as in CanvasPointer, so the offset a DragHold takes from the two has no depth
// either.
sp::Vec3 CanvasPlace(const sp::SceneObject& o) {
    const sp::Vec2 p = sp::CanvasPosition(o);
    return {p.x, p.y, 0};
}

sp::Vec3 CanvasPointer() {
    const sp::Vec2 p = sp::engine().input().pointerPosition();
    return {p.x, p.y, 0};
}

std::vector<DragItem*> SceneDragItems() {
    std::vector<DragItem*> out = sp::engine().FindObjectsOfType<DragItem>();
    // Duplicates are not removed. Where two items share a picture, Carry::PictureAt takes the
    // earlier, so components come before held items.
    for (HoldsDragItems* holder : sp::engine().FindObjectsOfType<HoldsDragItems>())
        for (DragItem* item : holder->DragItems())
            out.push_back(item);
    return out;
}

} // namespace game
