// The canvas drag of the family's UI-element items; see canvas_drag.h.
#include "game/canvas/canvas_drag.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"

#include <cmath>

namespace game {

// Testing k >= 1 before the cast to size_t keeps a negative number from wrapping into a huge
// index. With the list {120, 80}, k = 2 reads entry 1 and gives 80, while k = 0 and k = 3 give 0.
float CanvasRadius(const std::vector<int>& radiusPixels, int k) {
    return k >= 1 && size_t(k) <= radiusPixels.size() ? float(radiusPixels[size_t(k - 1)]) : 0.0f;
}

void SlideHomeOnCanvas(sp::SceneObject& item, sp::Vec3 home, bool& sliding, float slideStepPerFrame) {
    if (!sliding) return;
    const sp::Vec3 at = CanvasPlace(item);
    const float dx = home.x - at.x, dy = home.y - at.y;
    const float d = std::hypot(dx, dy);
    // Landing exactly on home ends the slide without overshoot and, as the step is positive, keeps
    // a distance of 0 from reaching the division below. At 90 a frame, an item 200 pixels away
    // moves 90, then 90, then the last 20.
    if (d <= slideStepPerFrame) {
        sp::SetCanvasPosition(item, {home.x, home.y});
        sliding = false;
        return;
    }
    const float k = slideStepPerFrame / d;
    sp::SetCanvasPosition(item, {at.x + dx * k, at.y + dy * k});
}

bool CanvasAutoplayDrag(const sp::Component& item, const sp::SceneObject* target, bool sliding,
                        sp::Vec2& from, sp::Vec2& to, std::string& piece) {
    // A sliding item is refused because its pivot still changes from frame to frame.
    if (sliding || !target || item.gameObject().destroyed()) return false;
    from = sp::CanvasPosition(item.gameObject());
    to = sp::CanvasPosition(*target);
    piece = item.gameObject().name;
    return true;
}

} // namespace game
