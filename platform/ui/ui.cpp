#include "platform/ui/ui.h"

#include "platform/core/engine.h"

namespace sp {

namespace {
Rect ParentRect(const Component& c) {
    for (SceneObject* p = c.gameObject().parent(); p; p = p->parent())
        if (auto* r = p->GetComponent<UIRect>()) return r->ScreenRect();
    return Rect{0, 0, Engine::kScreenWidth, Engine::kScreenHeight};
}
} // namespace

Vec2 UIRect::ScreenPosition() const {
    Rect pr = ParentRect(*this);
    return {pr.x0 + anchor.x * (pr.x1 - pr.x0) + anchoredPosition.x,
            pr.y0 + anchor.y * (pr.y1 - pr.y0) + anchoredPosition.y};
}

void UIRect::SetScreenPosition(Vec2 p) {
    Rect pr = ParentRect(*this);
    anchoredPosition = {p.x - (pr.x0 + anchor.x * (pr.x1 - pr.x0)),
                        p.y - (pr.y0 + anchor.y * (pr.y1 - pr.y0))};
}

Rect UIRect::ScreenRect() const {
    Vec2 p = ScreenPosition();
    Vec3 s = transform().lossyScale();
    float w = size.x * s.x, h = size.y * s.y;
    float x0 = p.x - pivot.x * w, y0 = p.y - pivot.y * h;
    return {x0, y0, x0 + w, y0 + h};
}

UIImage* CanvasHit(Vec2 screen) {
    UIImage* hit = nullptr;
    engine().ForEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy() || o.destroyed()) return;
        auto* img = o.GetComponent<UIImage>();
        auto* rect = o.GetComponent<UIRect>();
        if (img && rect && img->enabled() && img->raycastTarget && rect->ScreenRect().Contains(screen))
            hit = img;
    });
    return hit;
}

void RegisterUITypes(Registry& r) {
    r.Add<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
    r.Add<UIRect>("UIRect")
        .Field("anchor", &UIRect::anchor)
        .Field("anchoredPosition", &UIRect::anchoredPosition)
        .Field("size", &UIRect::size)
        .Field("pivot", &UIRect::pivot)
        .Field("rotation", &UIRect::rotation);
    r.Add<UIImage>("UIImage")
        .Field("sprite", &UIImage::sprite)
        .Field("color", &UIImage::color)
        .Field("fillAmount", &UIImage::fillAmount)
        .Field("raycastTarget", &UIImage::raycastTarget);
}

} // namespace sp
