/*
 * Draws a frame round a rectangle from eight plain bars, four for a white edge and four for a
 * coloured band upon it. Build makes the bars once, hidden, under a root that survives scene
 * loads; Show then moves and resizes them, or hides them when given null. Before Build there are
 * no bars, and Show has no effect.
 */
#include "game/navigation/scan_ring.h"

#include "platform/ui/ui.h"

namespace game {

namespace {
const sp::Color kEdge{1, 1, 1, 1}, kBand{1.0f, 0.69f, 0.0f, 1};

sp::UIImage* ImageOf(const sp::Ref<sp::SceneObject>& o) {
    return o ? o->GetComponent<sp::UIImage>() : nullptr;
}
} // namespace

void ScanRing::Build() {
    sp::Engine& e = sp::engine();
    sp::SceneObject* root = e.CreateObject("ScanRing");
    e.DontDestroyOnLoad(root);
    root->AddComponent<sp::Canvas>()->sortingOrder = kCanvasOrder;
    root->AddComponent<sp::UIRect>()->anchor = {0, 0};
    root_ = root->ref();
    for (size_t i = 0; i < bars_.size(); ++i) {
        sp::SceneObject* bar = e.CreateObject("ScanRingSide" + std::to_string(i + 1), root);
        bar->AddComponent<sp::UIRect>()->anchor = {0, 0};
        auto* img = bar->AddComponent<sp::UIImage>();
        img->color = i < 4 ? kEdge : kBand;
        // The frame takes no taps, so a finger still reaches what lies under it.
        img->raycastTarget = false;
        img->SetEnabled(false);
        bars_[i] = bar->ref();
    }
}

bool ScanRing::shown() const {
    // Show switches all bars together, so the first one speaks for the rest.
    const sp::UIImage* img = ImageOf(bars_[0]);
    return img && img->enabled();
}

void ScanRing::Show(const sp::Rect* around) {
    for (auto& bar : bars_)
        if (sp::UIImage* img = ImageOf(bar); img && img->enabled() != (around != nullptr))
            img->SetEnabled(around != nullptr);
    if (!around || !root_) return;
    const sp::Rect r{around->x0 - kMarginPixels, around->y0 - kMarginPixels, around->x1 + kMarginPixels,
                     around->y1 + kMarginPixels};
    const sp::Vec2 centre{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}, size{r.x1 - r.x0, r.y1 - r.y0};
    // The root is placed before the bars, as they are its children and would shift with it.
    auto* rootRect = root_->GetComponent<sp::UIRect>();
    rootRect->size = size;
    rootRect->SetScreenPosition(centre);
    for (size_t i = 0; i < bars_.size(); ++i) {
        sp::SceneObject* bar = bars_[i].get();
        if (!bar) continue;
        // The white bars are thicker by an edge on each side, so white shows both inside and
        // outside the band.
        const float t = i < 4 ? kBandPixels + 2 * kEdgePixels : kBandPixels;
        auto* rect = bar->GetComponent<sp::UIRect>();
        switch (i % 4) {
        case 0: // top
        case 1: // bottom
            // The added thickness carries each bar half of t past the corner at both ends, which
            // closes the corners.
            rect->size = {size.x + t, t};
            rect->SetScreenPosition({centre.x, i % 4 == 0 ? r.y0 : r.y1});
            break;
        default: // left, right
            rect->size = {t, size.y + t};
            rect->SetScreenPosition({i % 4 == 2 ? r.x0 : r.x1, centre.y});
            break;
        }
    }
}

} // namespace game
