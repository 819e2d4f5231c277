// What part of the logical world a framebuffer of any size shows, and where.
//
// The 1920 x 1080 logical screen is the safe area: positions, tolerances and
// input scripts mean the same on every screen. A framebuffer of another shape
// shows more around it instead of bars: on 4:3 the view spans 1920 x 1440
// logical pixels, on 21:9 2520 x 1080, always centred on the safe area.
// Backdrops are authored to cover 2520 x 1440 (kBleedWidth x kBleedHeight)
// around it, so every aspect from 4:3 to 21:9 is filled. Only beyond that range
// (a portrait window, a 32:9 monitor) does the view stop growing and the clear
// colour fill the rest; the shells show the turn-the-device picture in portrait.
// Shells use the same fit to turn window positions back into logical pixels,
// so a touch in the margin lands outside 0..1920 x 0..1080, where it is drawn.
#pragma once

#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace sp::gl {

constexpr float kLogicalWidth = 1920, kLogicalHeight = 1080;
/// The area every backdrop covers, centred on the safe area.
constexpr float kBleedWidth = 2520, kBleedHeight = 1440;
/// The narrowest and the widest aspect the view follows (4:3 and 21:9).
constexpr float kNarrowestAspect = kLogicalWidth / kBleedHeight, kWidestAspect = kBleedWidth / kLogicalHeight;

/// A rectangle in logical pixels (origin top-left of the safe area, y down).
struct LogicalRect {
    float x0 = 0, y0 = 0, x1 = kLogicalWidth, y1 = kLogicalHeight;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

/// The logical rectangle a screen of this aspect (width / height) shows.
inline LogicalRect ViewForAspect(float aspect) {
    const float a = std::clamp(aspect, kNarrowestAspect, kWidestAspect);
    const float w = a >= kLogicalWidth / kLogicalHeight ? kLogicalHeight * a : kLogicalWidth;
    const float h = a >= kLogicalWidth / kLogicalHeight ? kLogicalHeight : kLogicalWidth / a;
    const float cx = kLogicalWidth / 2, cy = kLogicalHeight / 2;
    return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

/// The view's place in a framebuffer, in framebuffer pixels with the origin at
/// the top-left (`x`, `top`) and at the bottom-left (`x`, `bottom`, for GL).
/// Within 4:3 .. 21:9 it is the whole framebuffer.
struct ScreenFit {
    int framebufferWidth = 0, framebufferHeight = 0;
    LogicalRect view;
    int x = 0, top = 0, bottom = 0;
    int width = 0, height = 0;
    float scale = 1;       ///< framebuffer pixels per logical pixel (the viewport rounds it per axis)
    bool portrait = false; ///< taller than wide: the shells ask for the device to be turned

    /// A framebuffer position (pixels, origin top-left) as logical pixels;
    /// in the margins around the safe area the result lies outside 0..1920 x 0..1080.
    Vec2 ToLogical(Vec2 framebufferPixel) const {
        return {view.x0 + (framebufferPixel.x - float(x)) * view.width() / float(width),
                view.y0 + (framebufferPixel.y - float(top)) * view.height() / float(height)};
    }
    /// A logical position as framebuffer pixels (origin top-left).
    Vec2 ToFramebuffer(Vec2 logical) const {
        return {float(x) + (logical.x - view.x0) * float(width) / view.width(),
                float(top) + (logical.y - view.y0) * float(height) / view.height()};
    }
};

/// Fits `view` into the framebuffer keeping its aspect ratio.
inline ScreenFit FitView(int framebufferWidth, int framebufferHeight, LogicalRect view) {
    ScreenFit fit;
    fit.framebufferWidth = std::max(framebufferWidth, 1);
    fit.framebufferHeight = std::max(framebufferHeight, 1);
    fit.portrait = fit.framebufferHeight > fit.framebufferWidth;
    fit.view = view;
    fit.scale =
        std::min(float(fit.framebufferWidth) / view.width(), float(fit.framebufferHeight) / view.height());
    fit.width = std::clamp(int(std::lround(view.width() * fit.scale)), 1, fit.framebufferWidth);
    fit.height = std::clamp(int(std::lround(view.height() * fit.scale)), 1, fit.framebufferHeight);
    fit.x = (fit.framebufferWidth - fit.width) / 2;
    fit.top = (fit.framebufferHeight - fit.height) / 2;
    fit.bottom = fit.framebufferHeight - fit.height - fit.top;
    return fit;
}

/// The game's fit: the view of the framebuffer's aspect, filling it within 4:3 .. 21:9.
inline ScreenFit FitScreen(int framebufferWidth, int framebufferHeight) {
    const float aspect = float(std::max(framebufferWidth, 1)) / float(std::max(framebufferHeight, 1));
    return FitView(framebufferWidth, framebufferHeight, ViewForAspect(aspect));
}

} // namespace sp::gl
