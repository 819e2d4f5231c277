// The frame as the renderer sees it: quads in logical screen pixels (1920 x
// 1080, origin top-left, y down), already in drawing order: world sprites by
// drawing order (ties by hierarchy order), then canvas elements in hierarchy
// order. Built by the engine each frame; drawn by a renderer, or read by tests.
#pragma once

#include "platform/core/math.h"
#include "platform/render/sprite.h"

#include <vector>

namespace sp {

class Engine;

struct DrawQuad {
    const SpriteInfo* sprite = nullptr; ///< null: a plain coloured quad
    /// Corners in logical pixels: bottom-left, bottom-right, top-right, top-left of the sprite.
    Vec2 corner[4];
    Color color{1, 1, 1, 1};
    /// Horizontal fill (UI image fill amount): draw only this fraction from the left.
    float fill = 1;
};

struct DrawList {
    Color clear{0, 0, 0, 1};
    std::vector<DrawQuad> quads;
    /// Pictures drawn on the pose clock (SpriteRenderer::onPoseClock: the hint hand) are in it.
    bool onPoseClock = false;
};

/// Builds the draw list of the engine's current frame into `out` (reusing its storage).
void BuildDrawList(const Engine& engine, DrawList& out);
/// Whether two lists show the same picture: the same quads that show (not
/// clear, some fill), in the same order.
bool SamePicture(const DrawList& a, const DrawList& b);

} // namespace sp
