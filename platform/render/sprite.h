// Sprite drawables, colliders and the sprite catalog.
//
// The catalog (assets/sprites.json) names every sprite the scenes may use,
// with its size in world units and its pivot (fraction of the size, from the
// bottom-left corner). The headless engine needs only these; the renderer
// maps the same names to atlas rectangles.
#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

#include <map>
#include <optional>
#include <string>

namespace sp {

struct SpriteInfo {
    int id = -1; ///< index in the catalog, stable for a run
    std::string name;
    Vec2 size{1, 1};        ///< world units at scale 1
    Vec2 pivot{0.5f, 0.5f}; ///< fraction of size from the bottom-left corner
};

class SpriteCatalog {
  public:
    /// Reads assets/sprites.json; throws std::runtime_error naming the file on a fault.
    void Load(const std::string& path);
    const SpriteInfo* Find(const std::string& name) const;
    void Add(const std::string& name, SpriteInfo info);
    const std::map<std::string, SpriteInfo>& all() const { return sprites_; }
    /// Changes whenever the catalog is reloaded (cached lookups check it).
    int generation() const { return generation_; }

  private:
    std::map<std::string, SpriteInfo> sprites_;
    int generation_ = 0;
};

/// Draws one sprite on its scene object.
class SpriteRenderer : public Component {
  public:
    SpriteName sprite;
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;
    bool flipX = false;
    /// Drawn on the scene's pose clock with the idle motions (Engine::kPoseTicks):
    /// the picture shows the object as it is on a pose frame and holds until
    /// the next, whatever moves it in between; it first shows on one.
    bool onPoseClock = false;
    /// What an onPoseClock picture last showed (the draw list's, world space).
    struct HeldPose {
        bool valid = false;
        Vec3 position{}, scale{};
        float rotation = 0;
        Color color{};
    };
    mutable HeldPose held;

    const std::string& spriteName() const { return sprite.name; }
    void SetSprite(const std::string& name) { sprite.name = name; }
    /// World-space box of the drawn sprite (rotation ignored), if it has a sprite.
    std::optional<Rect> WorldBounds() const;
    /// The catalog entry of the sprite shown, or null (looked up once per name).
    const SpriteInfo* Info(const SpriteCatalog& catalog) const;

  private:
    mutable const SpriteInfo* cached_ = nullptr;
    mutable int cachedGeneration_ = -1;
};

/// A box for point queries and pointer callbacks; an empty size takes the
/// sprite's bounds. With `round` only the ellipse inside the box takes a
/// point (a round button's own picture, not its corners).
class BoxCollider2D : public Component {
  public:
    Vec2 size{0, 0};
    Vec2 offset{0, 0};
    bool round = false;
    std::optional<Rect> WorldBounds() const;
    bool OverlapPoint(Vec2 world) const;
};

void RegisterSpriteTypes(Registry& r);

} // namespace sp
