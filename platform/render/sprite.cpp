/*
 * Keeps the catalog of sprites by name and works out the world boxes that drawing and hit tests
 * use. Load fills the catalog through Add, and SpriteRenderer looks its entry up through Info,
 * which caches the pointer until the name or the catalog's generation changes. BoxCollider2D uses
 * its own box, or the sprite's when it has none.
 */
#include "platform/render/sprite.h"

#include "platform/core/engine.h"
#include "platform/core/json_file.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace sp {

using nlohmann::json;

// The id passed in is ignored. A known name keeps its id, and a new one gets the current count:
// with 3 sprites in the catalog the next is 3.
void SpriteCatalog::Add(const std::string& name, SpriteInfo info) {
    auto it = sprites_.find(name);
    info.name = name;
    info.id = it != sprites_.end() ? it->second.id : int(sprites_.size());
    sprites_[name] = info;
}

void SpriteCatalog::Load(const std::string& path) {
    json j = ReadJsonFileAt(path, FileKind::Catalog);
    if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_object())
        throw LoadError(path + ": /sprites: expected an object of sprites by name");
    // A document of the wrong shape has thrown by now and left the old catalog alone. A bad entry
    // further down throws with the entries before it already added.
    sprites_.clear();
    // Clearing destroys the entries that renderers hold pointers to; the new generation makes Info
    // drop those pointers unread.
    ++generation_;
    for (auto& item : j["sprites"].items()) {
        // Not a structured binding: clang 14 (the web build) cannot capture one in the lambda below.
        const std::string& name = item.key();
        const json& s = item.value();
        std::string p = path + ": /sprites/" + name;
        // A missing key gives the default, while a key of the wrong form throws with its path in
        // the file.
        auto num2 = [&](const char* key, Vec2 def) {
            if (!s.contains(key)) return def;
            const json& v = s[key];
            if (!v.is_array() || v.size() != 2 || !IsFloat(v[0]) || !IsFloat(v[1]))
                throw LoadError(p + "/" + key + ": expected an array of 2 numbers");
            return Vec2{v[0].get<float>(), v[1].get<float>()};
        };
        if (!s.is_object()) throw LoadError(p + ": expected an object");
        SpriteInfo info;
        info.size = num2("size", {1, 1});
        info.pivot = num2("pivot", {0.5f, 0.5f});
        if (info.size.x <= 0 || info.size.y <= 0) throw LoadError(p + "/size: expected positive sizes");
        Add(name, info);
    }
}

const SpriteInfo* SpriteCatalog::Find(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

const SpriteInfo* SpriteRenderer::Info(const SpriteCatalog& catalog) const {
    // The generation is tested first, because after a reload `cached_` may point to a destroyed
    // entry. A null result counts as cached only for an empty name, so an unknown name is looked
    // up again on each call.
    if (cachedGeneration_ == catalog.generation() &&
        (cached_ ? cached_->name == sprite.name : sprite.name.empty()))
        return cached_;
    cached_ = catalog.Find(sprite.name);
    cachedGeneration_ = catalog.generation();
    return cached_;
}

std::optional<Rect> SpriteRenderer::WorldBounds() const {
    const SpriteInfo* info = Info(engine().sprites());
    if (!info) return std::nullopt;
    Vec3 p = transform().position();
    Vec3 s = transform().lossyScale();
    // The absolute scale keeps x0 <= x1 for a mirrored object: size 2 at scale -3 is 6 wide.
    float w = info->size.x * std::fabs(s.x), h = info->size.y * std::fabs(s.y);
    float x0 = p.x - info->pivot.x * w, y0 = p.y - info->pivot.y * h;
    return Rect{x0, y0, x0 + w, y0 + h};
}

std::optional<Rect> BoxCollider2D::WorldBounds() const {
    // Both sides must be positive for the collider's own box to count. The offset keeps the sign
    // of the scale, so offset 1 at scale -2 puts the centre 2 to the left.
    if (size.x > 0 && size.y > 0) {
        Vec3 p = transform().position();
        Vec3 s = transform().lossyScale();
        float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
        float cx = p.x + offset.x * s.x, cy = p.y + offset.y * s.y;
        return Rect{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
    }
    if (auto* r = GetComponent<SpriteRenderer>()) return r->WorldBounds();
    return std::nullopt;
}

// With neither a box nor a sprite there are no bounds, and no point hits.
bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    auto b = WorldBounds();
    return b && (round ? b->EllipseContains(world) : b->Contains(world));
}

void RegisterSpriteTypes(Registry& r) {
    r.Add<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("onPoseClock", &SpriteRenderer::onPoseClock);
    r.Add<BoxCollider2D>("BoxCollider2D")
        .Field("size", &BoxCollider2D::size)
        .Field("offset", &BoxCollider2D::offset)
        .Field("round", &BoxCollider2D::round);
}

} // namespace sp
