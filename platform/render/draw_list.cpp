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

void BuildDrawList(const Engine& engine, DrawList& out) {
    out.quads.clear();
    out.clear = engine.background();
    Camera* cam = engine.mainCamera();
    if (!cam) return;
    static thread_local std::vector<Pending> pending;
    pending.clear();
    int seq = 0;
    constexpr float kDeg = 3.14159265358979323846f / 180.0f;
    engine.ForEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy() || o.destroyed()) return;
        auto* r = o.GetComponent<SpriteRenderer>();
        if (!r || !r->enabled()) return;
        const SpriteInfo* info = engine.sprites().Find(r->spriteName());
        if (!info) return;
        Vec3 s = o.transform.lossyScale();
        float rot = o.transform.rotation() * kDeg;
        float c = std::cos(rot), sn = std::sin(rot);
        Vec3 p = o.transform.position();
        float w = info->size.x, h = info->size.y;
        float lx[4] = {-info->pivot.x * w, (1 - info->pivot.x) * w, (1 - info->pivot.x) * w,
                       -info->pivot.x * w};
        float ly[4] = {-info->pivot.y * h, -info->pivot.y * h, (1 - info->pivot.y) * h,
                       (1 - info->pivot.y) * h};
        DrawQuad q;
        q.sprite = info;
        q.color = r->color;
        for (int i = 0; i < 4; ++i) {
            float x = lx[i] * s.x * (r->flipX ? -1.0f : 1.0f), y = ly[i] * s.y;
            Vec3 world{p.x + c * x - sn * y, p.y + sn * x + c * y, p.z};
            Vec3 sc = cam->WorldToScreenPoint(world);
            q.corner[i] = {sc.x, sc.y};
        }
        pending.push_back({r->sortingOrder, seq++, q});
    });
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Pending& a, const Pending& b) { return a.order < b.order; });
    out.quads.reserve(pending.size());
    for (auto& p : pending)
        out.quads.push_back(p.quad);

    // Canvas elements over the world, in hierarchy order.
    engine.ForEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy() || o.destroyed()) return;
        auto* img = o.GetComponent<UIImage>();
        auto* rect = o.GetComponent<UIRect>();
        if (!img || !rect || !img->enabled()) return;
        DrawQuad q;
        q.sprite = img->spriteName().empty() ? nullptr : engine.sprites().Find(img->spriteName());
        if (!img->spriteName().empty() && !q.sprite) return;
        q.color = img->color;
        q.fill = img->fillAmount;
        Rect r = rect->ScreenRect();
        Vec2 c{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
        float rot = -rect->rotation * kDeg, cs = std::cos(rot), sn = std::sin(rot);
        Vec2 pts[4] = {{r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}, {r.x0, r.y0}};
        for (int i = 0; i < 4; ++i) {
            float dx = pts[i].x - c.x, dy = pts[i].y - c.y;
            q.corner[i] = {c.x + cs * dx - sn * dy, c.y + sn * dx + cs * dy};
        }
        out.quads.push_back(q);
    });
}

} // namespace sp
