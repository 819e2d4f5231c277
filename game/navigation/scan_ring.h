// The scanning ring of a switch or the keys: a frame round the choice it is
// on, drawn in plain colours (a warm yellow band between two white edges) on
// a canvas of its own over the games, as thick round a small picture as
// round a big container. It needs no picture of the atlas, so the pages
// every scene has stay as they are. Its object outlives scene loads.
#pragma once

#include "platform/core/engine.h"

#include <array>

namespace game {

class ScanRing {
  public:
    static constexpr float kMarginPixels = 20; ///< between the choice and the band's middle
    static constexpr float kBandPixels = 22, kEdgePixels = 6;
    static constexpr int kCanvasOrder = 90; ///< over the games' canvases, under the grown-ups' corner

    bool built() const { return bool(root_); }
    /// Makes the ring's objects (hidden).
    void Build();
    /// Shows the ring round `around` (screen pixels), or hides it (null).
    void Show(const sp::Rect* around);
    bool shown() const;

  private:
    sp::Ref<sp::SceneObject> root_;
    std::array<sp::Ref<sp::SceneObject>, 8> bars_; // the white edges' four sides, then the band's
};

} // namespace game
