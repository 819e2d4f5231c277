// The object dumps of `--dump-at`: one JSON line per live scene object.
#include "app/headless/runner.h"

#include "game/sorting/drag_family.h"
#include "platform/camera/camera.h"
#include "platform/core/library.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"

#include <cmath>

namespace headless {

namespace {
std::string Vec(std::initializer_list<double> v) {
    std::string s = "[";
    bool first = true;
    for (double d : v) {
        if (!first) s += ',';
        first = false;
        // Values are rounded to four decimals, so 1.23456 is written as 1.2346, which keeps tiny
        // float differences out of the dump.
        s += sp::JsonNumber(std::fabs(d) < 5e-7 ? 0.0 : std::round(d * 1e4) / 1e4);
    }
    return s + "]";
}
/// The zones `o`'s draggables judge releases by, in logical pixels: a box
/// (half sizes per axis, bounds included; world units through the camera) or
/// a distance (strictly below; canvas pixels are logical pixels). Empty when
/// none of its components judges releases.
std::string DropZones(const sp::SceneObject& o, const sp::Camera* cam) {
    std::string out;
    for (auto& c : o.components()) {
        const auto* judge = dynamic_cast<const game::ReportsDropZones*>(c.get());
        // Components waiting to be destroyed are skipped here as in the components list, so a
        // zone's "by" names a type that is listed too.
        if (!judge || c->destroyPending()) continue;
        for (const game::DropZone& z : judge->DropZones()) {
            float x = z.rule.toleranceX, y = z.rule.toleranceY;
            const bool box = z.rule.shape == game::DropRule::Shape::Box;
            if (box && cam) {
                // A half size is a length, not a point, so it is measured as the distance on
                // screen between the projected origin and a point that far along the axis; the
                // camera's own offset cancels out. At 50 pixels to a world unit, 1.5 becomes 75.
                // The absolute value covers an axis that runs the other way on screen.
                const sp::Vec3 origin = cam->WorldToScreenPoint({0, 0, 0});
                x = std::fabs(cam->WorldToScreenPoint({x, 0, 0}).x - origin.x);
                y = std::fabs(cam->WorldToScreenPoint({0, y, 0}).y - origin.y);
            }
            out += out.empty() ? "" : ",";
            // The container is used without a test and must be set; the item may be null, and then
            // its key is left out.
            out += "{\"container\":" + sp::JsonString(z.container->name) +
                   ",\"by\":" + sp::JsonString(c->TypeName());
            if (z.item) out += ",\"item\":" + sp::JsonString(z.item->name);
            out += std::string(",\"rule\":\"") + (box ? "box" : "distance") +
                   "\",\"tolerance\":" + Vec({x, y}) + "}";
        }
    }
    // The leading comma lets the caller append this straight after the components array; an empty
    // result adds no key.
    return out.empty() ? out : ",\"drops\":[" + out + "]";
}
} // namespace

// Inactive objects are written too, with "active" false; only destroyed ones are passed over. The
// main camera may be null, and objects without a UIRect then keep null for screen, bounds and
// sprite.
void DumpObjects(const sp::Engine& e, std::ostream& out) {
    sp::Camera* cam = e.mainCamera();
    e.ForEachObject([&](sp::SceneObject& o) {
        if (o.destroyed()) return;
        sp::Vec3 w = o.transform.position();
        std::string line = "{\"name\":" + sp::JsonString(o.name);
        line += ",\"parent\":" + (o.parent() ? sp::JsonString(o.parent()->name) : std::string("null"));
        line += ",\"tag\":" + sp::JsonString(o.tag);
        line += std::string(",\"active\":") + (o.activeInHierarchy() ? "true" : "false");
        line += ",\"world\":" + Vec({w.x, w.y, w.z});
        std::string screen = "null", bounds = "null", sprite = "null";
        // A UIRect gives screen positions itself and needs no camera. It is tried first, so an
        // object that also has a SpriteRenderer is reported by its rect.
        if (auto* rect = o.GetComponent<sp::UIRect>()) {
            sp::Vec2 p = rect->ScreenPosition();
            sp::Rect r = rect->ScreenRect();
            screen = Vec({p.x, p.y});
            if (auto* img = o.GetComponent<sp::UIImage>()) {
                bounds = Vec({r.x0, r.y0, r.x1, r.y1});
                if (!img->spriteName().empty()) sprite = sp::JsonString(img->spriteName());
            }
        } else if (cam) {
            sp::Vec3 s = cam->WorldToScreenPoint(w);
            screen = Vec({s.x, s.y});
            if (auto* r = o.GetComponent<sp::SpriteRenderer>()) {
                if (!r->spriteName().empty()) sprite = sp::JsonString(r->spriteName());
                // A renderer that is disabled or has no bounds leaves "bounds" null, though its
                // sprite name has been taken already.
                if (auto b = r->WorldBounds(); b && r->enabled()) {
                    // The opposite corners (x0, y1) and (x1, y0) are projected, so where screen y
                    // runs downwards the smaller values come first, in the order the UI bounds
                    // use.
                    sp::Vec3 a = cam->WorldToScreenPoint({b->x0, b->y1, 0});
                    sp::Vec3 c = cam->WorldToScreenPoint({b->x1, b->y0, 0});
                    bounds = Vec({a.x, a.y, c.x, c.y});
                }
            }
        }
        line += ",\"screen\":" + screen + ",\"bounds\":" + bounds + ",\"sprite\":" + sprite;
        line += ",\"components\":[";
        bool first = true;
        for (auto& c : o.components()) {
            // The skip comes before the comma is written, so a component left out leaves no gap in
            // the array.
            if (c->destroyPending()) continue;
            if (!first) line += ',';
            first = false;
            line += sp::JsonString(c->TypeName());
        }
        line += "]" + DropZones(o, cam) + "}";
        out << line << '\n';
    });
}

} // namespace headless
