// The view rectangle each screen shape shows, and window positions back to
// logical pixels through it, as the shells map touches and the mouse.
#include "platform/render/gl/screen_fit.h"

#include <gtest/gtest.h>

namespace sp::gl {
namespace {

TEST(ScreenFitTest, EachAspectShowsTheSafeAreaAndMoreOfTheWorldAroundIt) {
    struct Case {
        const char* what;
        int width, height;
        LogicalRect view;
        int x, top, viewWidth, viewHeight; // the view's place in the framebuffer
        bool portrait;
    };
    const float phone = 1080.0f * 844 / 390; // 19.5:9, 2337.2 logical pixels wide
    const Case cases[] = {
        {"4:3 tablet", 1024, 768, {0, -180, 1920, 1260}, 0, 0, 1024, 768, false},
        {"16:10", 1280, 800, {0, -60, 1920, 1140}, 0, 0, 1280, 800, false},
        {"16:9", 1920, 1080, {0, 0, 1920, 1080}, 0, 0, 1920, 1080, false},
        {"16:9 high-DPI", 3840, 2160, {0, 0, 1920, 1080}, 0, 0, 3840, 2160, false},
        {"19.5:9 phone", 844, 390, {960 - phone / 2, 0, 960 + phone / 2, 1080}, 0, 0, 844, 390, false},
        {"21:9", 2520, 1080, {-300, 0, 2220, 1080}, 0, 0, 2520, 1080, false},
        // Beyond 21:9 and 4:3 the view stops growing; the rest is clear colour.
        {"32:9 monitor", 3840, 1080, {-300, 0, 2220, 1080}, 660, 0, 2520, 1080, false},
        {"portrait phone", 360, 740, {0, -180, 1920, 1260}, 0, 235, 360, 270, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenFit fit = FitScreen(c.width, c.height);
        EXPECT_NEAR(fit.view.x0, c.view.x0, 0.05);
        EXPECT_NEAR(fit.view.y0, c.view.y0, 0.05);
        EXPECT_NEAR(fit.view.x1, c.view.x1, 0.05);
        EXPECT_NEAR(fit.view.y1, c.view.y1, 0.05);
        EXPECT_EQ(fit.x, c.x);
        EXPECT_EQ(fit.top, c.top);
        EXPECT_EQ(fit.width, c.viewWidth);
        EXPECT_EQ(fit.height, c.viewHeight);
        EXPECT_EQ(fit.portrait, c.portrait);
        // The safe area's centre is the framebuffer's centre.
        const Vec2 centre = fit.ToLogical({c.width / 2.0f, c.height / 2.0f});
        EXPECT_NEAR(centre.x, 960, 0.5);
        EXPECT_NEAR(centre.y, 540, 0.5);
    }
}

TEST(ScreenFitTest, TouchesInTheMarginsMapOutsideTheSafeArea) {
    struct Case {
        int width, height;
        Vec2 framebuffer, logical;
    };
    const Case cases[] = {
        {1920, 1080, {0, 0}, {0, 0}},
        {3840, 2160, {3840, 2160}, {1920, 1080}}, // high-DPI drawable
        {1024, 768, {512, 0}, {960, -180}},       // 4:3: the top margin lies above the safe area
        {1024, 768, {0, 768}, {0, 1260}},         // and the bottom one below it
        {1024, 768, {512, 96}, {960, 0}},         // the safe area's top edge
        {2520, 1080, {0, 540}, {-300, 540}},      // 21:9: the left margin
        {2520, 1080, {2520, 1080}, {2220, 1080}}, // the right one
        {2520, 1080, {300, 0}, {0, 0}},           // the safe area's top-left corner
        {3840, 1080, {0, 540}, {-960, 540}},      // past 21:9 in the clear colour: still mapped, further out
        {360, 740, {180, 235}, {960, -180}},      // portrait: the top of the view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.framebuffer.x) + "," + std::to_string(c.framebuffer.y));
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
