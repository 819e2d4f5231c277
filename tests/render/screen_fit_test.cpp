// Window positions back to logical pixels through the letterbox fit, as the
// shells map touches and the mouse.
#include "platform/render/gl/screen_fit.h"

#include <gtest/gtest.h>

namespace sp::gl {
namespace {

TEST(ScreenFitTest, FramebufferPositionsMapToLogicalPixels) {
    struct Case {
        int width, height;
        Vec2 framebuffer, logical;
    };
    const Case cases[] = {
        {1920, 1080, {0, 0}, {0, 0}},         {3840, 2160, {3840, 2160}, {1920, 1080}}, // high-DPI drawable
        {480, 480, {0, 105}, {0, 0}}, // square: bars of 105 rows above and below
        {480, 480, {480, 375}, {1920, 1080}}, {480, 480, {240, 240}, {960, 540}},
        {480, 480, {240, 0}, {960, -420}},    // a touch in the top bar lies above the screen
        {640, 270, {80, 0}, {0, 0}},          // wide: bars of 80 columns left and right
        {640, 270, {600, 270}, {2080, 1080}}, // in the right bar
        {1280, 800, {640, 400}, {960, 540}},  // 16:10 tablet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const ScreenFit fit = FitScreen(c.width, c.height);
        const Vec2 logical = fit.ToLogical(c.framebuffer);
        EXPECT_NEAR(logical.x, c.logical.x, 0.01);
        EXPECT_NEAR(logical.y, c.logical.y, 0.01);
        const Vec2 back = fit.ToFramebuffer(logical);
        EXPECT_NEAR(back.x, c.framebuffer.x, 0.01);
        EXPECT_NEAR(back.y, c.framebuffer.y, 0.01);
    }
}

} // namespace
} // namespace sp::gl
