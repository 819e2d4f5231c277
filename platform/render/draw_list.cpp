/*
 * Flattens the scene into an ordered list of screen quads and compares two such lists.
 * BuildDrawList walks the object tree once, sending sprites through WorldQuad and UI images
 * through CanvasQuad into separate buffers, then joins them: sorted world sprites, canvas
 * elements, and last the subtree being dragged. Sprites on the pose clock are drawn from a pose
 * stored in their renderer, which is renewed only on pose frames, so building a list also updates
 * that state. SamePicture tells whether two lists would look alike.
 */
#include "platform/render/draw_list.h"

#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {
struct Pending {
    int order;
    int seq;
    DrawQuad quad;
};
} // namespace

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

// The pose comes separately from the renderer so that a held pose can be drawn in place of the
// object's current one. Corners are offsets from the pivot, scaled first, then rotated, then
// moved: a 2 x 1 sprite with its pivot at (0.5, 0.5) has x from -1 to 1 and y from -0.5 to 0.5.
DrawQuad WorldQuad(const SpriteRenderer::HeldPose& pose, const SpriteRenderer& r, const SpriteInfo& info,
                   const Camera& cam) {
    const Vec3 s = pose.scale, p = pose.position;
    float rot = pose.rotation * kDeg;
    float c = std::cos(rot), sn = std::sin(rot);
    float w = info.size.x, h = info.size.y;
    float lx[4] = {-info.pivot.x * w, (1 - info.pivot.x) * w, (1 - info.pivot.x) * w, -info.pivot.x * w};
    float ly[4] = {-info.pivot.y * h, -info.pivot.y * h, (1 - info.pivot.y) * h, (1 - info.pivot.y) * h};
    DrawQuad q;
    q.sprite = &info;
    q.color = pose.color;
    for (int i = 0; i < 4; ++i) {
        // Flipping negates x about the pivot but keeps the corner numbering, so the texture is
        // mirrored with the quad.
        float x = lx[i] * s.x * (r.flipX ? -1.0f : 1.0f), y = ly[i] * s.y;
        Vec3 world{p.x + c * x - sn * y, p.y + sn * x + c * y, p.z};
        Vec3 sc = cam.WorldToScreenPoint(world);
        q.corner[i] = {sc.x, sc.y};
    }
    return q;
}

// An image with no sprite name is a plain coloured quad; one whose name the catalog lacks returns
// false and is not drawn.
bool CanvasQuad(const UIImage& img, const UIRect& rect, const SpriteCatalog& sprites, DrawQuad& q) {
    q.sprite = img.spriteName().empty() ? nullptr : sprites.Find(img.spriteName());
    if (!img.spriteName().empty() && !q.sprite) return false;
    q.color = img.color;
    q.fill = img.fillAmount;
    Rect r = rect.ScreenRect();
    Vec2 c{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
    // Negated because y grows downward here: at 90 degrees a corner 10 to the right of the centre
    // goes to 10 above it, a counter-clockwise turn.
    float rot = -rect.rotation * kDeg, cs = std::cos(rot), sn = std::sin(rot);
    Vec2 pts[4] = {{r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}, {r.x0, r.y0}};
    for (int i = 0; i < 4; ++i) {
        float dx = pts[i].x - c.x, dy = pts[i].y - c.y;
        q.corner[i] = {c.x + cs * dx - sn * dy, c.y + sn * dx + cs * dy};
    }
    return true;
}
} // namespace

void BuildDrawList(const Engine& engine, DrawList& out) {
    out.quads.clear();
    out.onPoseClock = false;
    out.clear = engine.background();
    out.clear.a = 1; // the screen is opaque whatever the scene says
    Camera* cam = engine.mainCamera();
    // Without a camera canvas elements are left out too; the list is just the clear colour.
    if (!cam) return;
    // Kept between calls to reuse their storage, one set per thread, hence the clearing below.
    static thread_local std::vector<Pending> pending;
    static thread_local std::vector<DrawQuad> canvas, lifted;
    pending.clear();
    canvas.clear();
    lifted.clear();
    const SceneObject* dragged = engine.canvasElementOnTop();
    // The tick just run was on the pose clock: pictures drawn on it take their new pose.
    const bool poseFrame = engine.frame() > 0 && (engine.frame() - 1) % Engine::kPoseTicks == 0;
    int seq = 0;
    const SpriteCatalog& sprites = engine.sprites();
    // One walk: an inactive object hides its whole subtree.
    auto walk = [&](auto& self, SceneObject& o, bool inDragged) -> void {
        if (!o.activeSelf() || o.destroyed()) return;
        // Passed down by value, so everything under the dragged element is lifted with it and its
        // siblings are not.
        inDragged = inDragged || &o == dragged;
        const SpriteRenderer* r = nullptr;
        const UIImage* img = nullptr;
        const UIRect* rect = nullptr;
        for (auto& comp : o.components()) {
            Component* c = comp.get();
            if (!r) r = dynamic_cast<const SpriteRenderer*>(c);
            if (!img) img = dynamic_cast<const UIImage*>(c);
            if (!rect) rect = dynamic_cast<const UIRect*>(c);
        }
        if (r && r->enabled())
            if (const SpriteInfo* info = r->Info(sprites)) {
                const SpriteRenderer::HeldPose now{true, o.transform.position(), o.transform.lossyScale(),
                                                   o.transform.rotation(), r->color};
                if (!r->onPoseClock)
                    pending.push_back({r->sortingOrder, seq++, WorldQuad(now, *r, *info, *cam)});
                else {
                    // Between pose frames the old pose and colour stay. A renderer that has not
                    // yet met a pose frame has no valid pose and draws nothing until it does.
                    if (poseFrame) r->held = now;
                    if (r->held.valid) {
                        pending.push_back({r->sortingOrder, seq++, WorldQuad(r->held, *r, *info, *cam)});
                        out.onPoseClock = true;
                    }
                }
            }
        if (img && rect && img->enabled()) {
            DrawQuad q;
            if (CanvasQuad(*img, *rect, sprites, q)) (inDragged ? lifted : canvas).push_back(q);
        }
        for (size_t i = 0; i < o.children().size(); ++i)
            self(self, *o.children()[i], inDragged);
    };
    for (SceneObject* root : engine.roots())
        walk(walk, *root, false);
    // Stable, so sprites of equal order keep the order of the walk.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Pending& a, const Pending& b) { return a.order < b.order; });
    out.quads.reserve(pending.size() + canvas.size() + lifted.size());
    for (auto& p : pending)
        out.quads.push_back(p.quad);
    // Canvas elements over the world, in hierarchy order; the one being dragged last.
    out.quads.insert(out.quads.end(), canvas.begin(), canvas.end());
    out.quads.insert(out.quads.end(), lifted.begin(), lifted.end());
}

// Hidden quads are skipped on both sides, so A, hidden, B equals A, B. Values are compared
// exactly, without tolerance; the background's alpha is left out, as BuildDrawList sets it to 1.
bool SamePicture(const DrawList& a, const DrawList& b) {
    const auto shows = [](const DrawQuad& q) { return q.color.a > 0 && q.fill > 0; };
    const auto same = [](const DrawQuad& p, const DrawQuad& q) {
        for (int k = 0; k < 4; ++k)
            if (p.corner[k].x != q.corner[k].x || p.corner[k].y != q.corner[k].y) return false;
        return p.sprite == q.sprite && p.fill == q.fill && p.color.r == q.color.r && p.color.g == q.color.g &&
               p.color.b == q.color.b && p.color.a == q.color.a;
    };
    if (a.clear.r != b.clear.r || a.clear.g != b.clear.g || a.clear.b != b.clear.b) return false;
    size_t i = 0, j = 0;
    for (;; ++i, ++j) {
        while (i < a.quads.size() && !shows(a.quads[i]))
            ++i;
        while (j < b.quads.size() && !shows(b.quads[j]))
            ++j;
        // Once either list runs out, they match only if the other has no showing quad left.
        if (i == a.quads.size() || j == b.quads.size()) return i == a.quads.size() && j == b.quads.size();
        if (!same(a.quads[i], b.quads[j])) return false;
    }
}

} // namespace sp
