// Canvas elements, drawn over the world in hierarchy order, in logical screen
// pixels (1920 x 1080, origin top-left, y down).
//
// Canvas: marks the root of a canvas tree (covers the whole screen).
// UIRect: a rectangle anchored in its parent rectangle: `anchor` is a point of
// the parent (0..1, from the top-left), `anchoredPosition` the offset of this
// rectangle's pivot from it in pixels, `size` in pixels, `pivot` 0..1 of the
// size from the top-left, `rotation` in degrees. Scale comes from the transform.
// UIImage: draws a sprite (or a plain colour) over its UIRect, with a colour,
// a horizontal fill amount and `raycastTarget` (pointer hits on or off).
// CanvasPointerEvents: binds the pointer's down, drag, up, click and cancel on
// its element to named operations (OpBinding). A click is a lift over the
// element after a press on it that never became a drag. A drag begins once the finger
// has moved kDragThresholdMillimetres from where it came down (a slip of a
// small finger is no drag); from then on every movement is a drag, and the
// movement that began it is one. The position at the lift is a last drag
// before the up, so a flick is judged where the finger left the glass. An up
// follows only a drag: a touch that lifts before the threshold is a tap
// (click, no up). A touch the system cancels fires cancel instead of up and
// click (the element puts itself back quietly); with no cancel bound it fires
// up, like a lift.
//
// Pointer routing (CanvasPointer, run by the engine before the world's
// colliders; the element being dragged is drawn over the rest of the canvas,
// so a picture carried across its neighbours stays in sight): a press lands on
// the topmost image with hits on under the
// pointer; the nearest CanvasPointerEvents on it or above it takes the press
// and keeps every drag and the release, wherever the pointer goes, until the
// finger lifts. The pointer is the first finger down, so a second finger never
// drives an element and never takes the first one's. A press taken by the
// canvas does not reach the world's colliders. Positions are logical pixels
// of the 1920 x 1080 safe area, whatever the screen.
#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace sp {

class Canvas : public Component {
  public:
    int sortingOrder = 0;
};

class UIRect : public Component {
  public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    float rotation = 0;

    /// Screen rectangle (axis-aligned, rotation ignored), in logical pixels.
    Rect ScreenRect() const;
    /// Screen position of the pivot.
    Vec2 ScreenPosition() const;
    /// Moves the rectangle so its pivot lands on a screen point.
    void SetScreenPosition(Vec2 p);
};

class UIImage : public Component {
  public:
    SpriteName sprite;
    Color color{1, 1, 1, 1};
    float fillAmount = 1;
    bool raycastTarget = true;
    /// Pointer hits only inside the ellipse its rectangle holds (a round button).
    bool roundHit = false;

    const std::string& spriteName() const { return sprite.name; }
    void SetSprite(const std::string& name) { sprite.name = name; }
};

class CanvasPointerEvents : public Component {
  public:
    std::vector<OpBinding> onDown, onDrag, onUp, onClick, onCancel;
    /// A release counts as a click when it is over the element, no drag began
    /// and the pointer never went further than this from where it came down.
    static constexpr float kClickSlopPixels = 30;
    /// How far the finger moves before a press becomes a drag (about 2 mm).
    static constexpr float kDragThresholdMillimetres = 2.0f;
};

/// The topmost canvas image with pointer hits on under a screen point, or null.
UIImage* CanvasHit(Vec2 screen);

class Input;

/// Delivers the pointer to canvas elements; one per engine.
class CanvasPointer {
  public:
    /// Runs this frame's pointer; true when a canvas element took its press.
    bool Update(const Input& input);
    /// The element being dragged (past the drag threshold and still pressed), or null.
    const SceneObject* Dragged() const;

  private:
    Ref<CanvasPointerEvents> target_;
    Vec2 last_, start_;
    bool clickable_ = false;
    bool dragging_ = false;
};

/// Screen position of a canvas object's pivot (its transform's position when it has no UIRect).
Vec2 CanvasPosition(const SceneObject& o);
/// Moves a canvas object so its pivot lands on a screen point.
void SetCanvasPosition(SceneObject& o, Vec2 screen);
/// Places a canvas object at an offset in pixels from its parent's pivot.
void SetLocalCanvasPosition(SceneObject& o, Vec2 offset);

void RegisterUITypes(Registry& r);

} // namespace sp
