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

    const std::string& spriteName() const { return sprite.name; }
    void SetSprite(const std::string& name) { sprite.name = name; }
};

/// The topmost canvas image with pointer hits on under a screen point, or null.
UIImage* CanvasHit(Vec2 screen);

void RegisterUITypes(Registry& r);

} // namespace sp
