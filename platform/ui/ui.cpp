/*
 * Lays out canvas rectangles in screen pixels and delivers the pointer to them. A UIRect finds its
 * place from the nearest ancestor with a UIRect, up to the whole screen. CanvasPointer::Update
 * runs once per frame: a press picks the image under the pointer and its handler, and that handler
 * then gets the drags and the release until it is lifted, switched off or destroyed.
 */
#include "platform/ui/ui.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"

#include <cmath>

namespace sp {

namespace {
// Ancestors without a UIRect are passed over. ScreenRect asks for its own parent in turn, so the
// search recurses up to the root.
Rect ParentRect(const Component& c) {
    for (SceneObject* p = c.gameObject().parent(); p; p = p->parent())
        if (auto* r = p->GetComponent<UIRect>()) return r->ScreenRect();
    return Rect{0, 0, Engine::kScreenWidth, Engine::kScreenHeight};
}
} // namespace

// In a parent from 0 to 1920, anchor 0.5 and offset -100 put the pivot at x = 860.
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
    // The pivot stays put under scaling: size 100 at scale 2 with pivot 0.5 at x = 860 covers 760
    // to 960.
    float w = size.x * s.x, h = size.y * s.y;
    float x0 = p.x - pivot.x * w, y0 = p.y - pivot.y * h;
    return {x0, y0, x0 + w, y0 + h};
}

// Visits all objects without stopping, so the last match, the one drawn on top, wins. An image
// without a handler still hides those beneath it.
UIImage* CanvasHit(Vec2 screen) {
    UIImage* hit = nullptr;
    engine().ForEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy() || o.destroyed()) return;
        auto* img = o.GetComponent<UIImage>();
        auto* rect = o.GetComponent<UIRect>();
        if (!img || !rect || !img->enabled() || !img->raycastTarget) return;
        const Rect r = rect->ScreenRect();
        if (img->roundHit ? r.EllipseContains(screen) : r.Contains(screen)) hit = img;
    });
    return hit;
}

namespace {
// A handler that is switched off is skipped and the search goes on to its parents.
CanvasPointerEvents* HandlerOf(UIImage* hit) {
    for (SceneObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent())
        if (auto* h = o->GetComponent<CanvasPointerEvents>(); h && h->isActiveAndEnabled()) return h;
    return nullptr;
}

void Fire(const std::vector<OpBinding>& calls) {
    for (const OpBinding& b : calls)
        b.Call();
}

void TraceCanvas(const CanvasPointerEvents& h, const char* what) {
    engine().Emit(TraceEvent("canvas").Str("object", h.gameObject().name).Str("event", what));
}
} // namespace

bool CanvasPointer::Update(const Input& input) {
    const Vec2 at = input.pointerPosition();
    bool took = false;
    if (input.pointerDown()) {
        // Cleared even if the press lands on nothing, so an earlier target cannot receive its
        // drags.
        target_ = nullptr;
        if (CanvasPointerEvents* h = HandlerOf(CanvasHit(at))) {
            target_ = h->ref<CanvasPointerEvents>();
            start_ = last_ = at;
            clickable_ = true;
            dragging_ = false;
            took = true;
            TraceCanvas(*h, "down");
            Fire(h->onDown);
        }
    }
    // An element switched off or destroyed while pressed lets the pointer go.
    CanvasPointerEvents* h = target_.get();
    // Comes after the press because onDown itself may have switched the element off.
    if (h && (h->destroyPending() || !h->isActiveAndEnabled())) {
        target_ = nullptr;
        h = nullptr;
    }
    const bool cancelled = input.pointerUp() && input.pointerCancelled();
    const bool moved = at.x != last_.x || at.y != last_.y;
    // A movement while pressed, or the lift's own position: a drag once past the threshold.
    if (h && !input.pointerDown() && !cancelled && (input.pointerHeld() || input.pointerUp()) && moved) {
        last_ = at;
        const float away = std::hypot(at.x - start_.x, at.y - start_.y);
        // Both flags change one way only, so coming back to the start restores no click. At 20
        // pixels per millimetre the drag threshold is 40: a finger that went 35 pixels has lost
        // its click (over 30) without starting a drag, and its lift calls nothing.
        if (away > CanvasPointerEvents::kClickSlopPixels) clickable_ = false;
        const float threshold =
            CanvasPointerEvents::kDragThresholdMillimetres * input.logicalPixelsPerMillimetre();
        if (away > threshold) dragging_ = true;
        if (dragging_) Fire(h->onDrag);
    }
    if (input.pointerUp()) {
        target_ = nullptr;
        // Asked again because the onDrag calls just above may have switched the element off or
        // destroyed it.
        if (h && !h->destroyPending() && h->isActiveAndEnabled()) {
            if (cancelled) {
                TraceCanvas(*h, "cancel");
                // A press that never became a drag is traced as cancelled but calls nothing.
                if (dragging_) Fire(h->onCancel.empty() ? h->onUp : h->onCancel);
            } else {
                if (dragging_) {
                    TraceCanvas(*h, "up");
                    Fire(h->onUp);
                }
                // The lift is routed like a press and must reach the same handler, so another
                // image of the same element will do, but one covering it prevents the click.
                if (clickable_ && !dragging_ && !h->destroyPending() && h->isActiveAndEnabled() &&
                    HandlerOf(CanvasHit(at)) == h) {
                    TraceCanvas(*h, "click");
                    Fire(h->onClick);
                }
            }
        }
        dragging_ = false;
    }
    return took;
}

// Both are tested because `dragging_` can stay set after the target was let go in the middle of a
// drag.
const SceneObject* CanvasPointer::Dragged() const {
    const CanvasPointerEvents* h = target_.get();
    return dragging_ && h ? &h->gameObject() : nullptr;
}

Vec2 CanvasPosition(const SceneObject& o) {
    if (auto* r = o.GetComponent<UIRect>()) return r->ScreenPosition();
    Vec3 p = o.transform.position();
    return {p.x, p.y};
}

// Without a UIRect the screen point is written as the world position, and z becomes 0.
void SetCanvasPosition(SceneObject& o, Vec2 screen) {
    if (auto* r = o.GetComponent<UIRect>())
        r->SetScreenPosition(screen);
    else
        o.transform.SetPosition({screen.x, screen.y, 0});
}

// With the parent's pivot at (860, 540), an offset of (20, -10) gives (880, 530). Without a parent
// the offset counts from the screen's origin.
void SetLocalCanvasPosition(SceneObject& o, Vec2 offset) {
    Vec2 origin = o.parent() ? CanvasPosition(*o.parent()) : Vec2{0, 0};
    SetCanvasPosition(o, origin + offset);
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
        .Field("raycastTarget", &UIImage::raycastTarget)
        .Field("roundHit", &UIImage::roundHit);
    r.Add<CanvasPointerEvents>("CanvasPointerEvents")
        .Field("onDown", &CanvasPointerEvents::onDown)
        .Field("onDrag", &CanvasPointerEvents::onDrag)
        .Field("onUp", &CanvasPointerEvents::onUp)
        .Field("onClick", &CanvasPointerEvents::onClick)
        .Field("onCancel", &CanvasPointerEvents::onCancel);
}

} // namespace sp
