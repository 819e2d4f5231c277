// Fitting the 1920 x 1080 logical screen into a framebuffer of any size,
// keeping the aspect ratio; the bars left over (letterbox or pillarbox) show
// the clear colour. Shells use the same fit to turn window positions back
// into logical pixels, so a touch lands where the picture is.
#pragma once

#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace sp::gl {

constexpr float kLogicalWidth = 1920, kLogicalHeight = 1080;

/// The logical screen's place in a framebuffer, in framebuffer pixels with the
/// origin at the top-left (`x`, `top`) and at the bottom-left (`x`, `bottom`, for GL).
struct ScreenFit {
    int framebufferWidth = 0, framebufferHeight = 0;
    int x = 0, top = 0, bottom = 0;
    int width = 0, height = 0;
    float scale = 1; ///< framebuffer pixels per logical pixel (the viewport rounds it per axis)

    /// A framebuffer position (pixels, origin top-left) as logical pixels;
    /// outside the screen area the result lies outside 0..1920 x 0..1080.
    Vec2 ToLogical(Vec2 framebufferPixel) const {
        return {(framebufferPixel.x - float(x)) * kLogicalWidth / float(width),
                (framebufferPixel.y - float(top)) * kLogicalHeight / float(height)};
    }
    /// A logical position as framebuffer pixels (origin top-left).
    Vec2 ToFramebuffer(Vec2 logical) const {
        return {float(x) + logical.x * float(width) / kLogicalWidth,
                float(top) + logical.y * float(height) / kLogicalHeight};
    }
};

inline ScreenFit FitScreen(int framebufferWidth, int framebufferHeight) {
    ScreenFit fit;
    fit.framebufferWidth = std::max(framebufferWidth, 1);
    fit.framebufferHeight = std::max(framebufferHeight, 1);
    fit.scale =
        std::min(float(fit.framebufferWidth) / kLogicalWidth, float(fit.framebufferHeight) / kLogicalHeight);
    fit.width = std::clamp(int(std::lround(kLogicalWidth * fit.scale)), 1, fit.framebufferWidth);
    fit.height = std::clamp(int(std::lround(kLogicalHeight * fit.scale)), 1, fit.framebufferHeight);
    fit.x = (fit.framebufferWidth - fit.width) / 2;
    fit.top = (fit.framebufferHeight - fit.height) / 2;
    fit.bottom = fit.framebufferHeight - fit.height - fit.top;
    return fit;
}

} // namespace sp::gl
