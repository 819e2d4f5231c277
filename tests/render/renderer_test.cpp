// The renderer on a real GL context (Mesa, offscreen): hand-made draw lists
// in, pixels out.
#include "platform/render/gl/offscreen.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace sp::test {
namespace {

// Renders small hand-made draw lists offscreen and compares single pixels, whole pictures and
// frame counters with values worked out by hand. One renderer serves the whole suite: the fixture
// opens it once, each test draws through Draw, then reads colours with At and counts with stats().
// Both describe the latest frame, so checks must come before the next draw. Positions in the lists
// are logical, 1920 x 1080 for the safe area, while those given to At are framebuffer pixels, so
// most tests depend on the 4 to 1 scale of the default size.
const SpriteInfo kQuadrants{0, "quadrants"}, kWhite{1, "white"}, kHalfWhite{2, "halfwhite"}, kEdge{3, "edge"},
    kBlue{4, "blue"}, kMissing{5, "not-in-the-atlas"};

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlueC{0, 0, 255, 255},
    kYellow{255, 255, 0, 255}, kBlack{0, 0, 0, 255};
// A clear value of 0.5 is 127.5 in eight bits and is expected to read back as 128, the value in
// kGrey. Several tests compare the two with tolerance 0, so change them together.
const Color kClearGrey{0.5f, 0.5f, 0.5f, 1};
constexpr Rgba kGrey{128, 128, 128, 255};

::testing::AssertionResult Near(Rgba actual, Rgba expected, int tolerance = 2) {
    // Each channel is judged alone: with the default tolerance an expected 128 accepts 126 to 130,
    // and a tolerance of 0 demands equality.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << actual.r << "," << actual.g << "," << actual.b << ","
                                         << actual.a << "), expected (" << expected.r << "," << expected.g
                                         << "," << expected.b << "," << expected.a << ")";
}

// Fixture round a renderer shared by all tests of the suite. Pixels, width and log belong to one
// test, but the renderer's own state carries over from test to test.
class RendererTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        shot_ = std::make_unique<gl::OffscreenRenderer>();
        // A null shot_ is the sign that opening failed; openError_ keeps the reason for the skip
        // message in SetUp.
        if (!shot_->Open(480, 270, TestAtlasDir(), &openError_)) shot_.reset();
    }
    static void TearDownTestSuite() { shot_.reset(); }

    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so the tests may use shot_
        // without a null check.
        if (!shot_) GTEST_SKIP() << "no GL context could be made: " << openError_;
        log_.clear();
        // The callback captures this fixture object, while the renderer outlives it. Setting it
        // anew before each test keeps lines going to the log_ of the test that is running.
        shot_->renderer().SetLog([this](const std::string& line) { log_.push_back(line); });
    }

    /// Draws `list` into a `w` x `h` framebuffer and keeps the pixels.
    void Draw(const DrawList& list, int w = 480, int h = 270) {
        std::string error;
        // The ASSERT macros return from the function they stand in and need it to be void, which
        // is why the picture is left in pixels_ instead of being returned.
        ASSERT_TRUE(shot_->Resize(w, h, &error)) << error;
        ASSERT_TRUE(shot_->Render(list, pixels_));
        // At needs the row length of the picture just drawn, so the width is kept together with
        // the pixels.
        width_ = w;
    }
    Rgba At(int x, int y) const {
        // Rows are packed without padding, top row first, four bytes to a pixel. With width 480,
        // At(240, 135) starts at byte (135 * 480 + 240) * 4 = 260160. Nothing checks the range: x
        // and y must lie inside the last drawn size.
        const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    const gl::Renderer::FrameStats& stats() const { return shot_->renderer().lastFrame(); }

    static std::unique_ptr<gl::OffscreenRenderer> shot_;
    static std::string openError_;
    std::vector<uint8_t> pixels_;
    int width_ = 0;
    std::vector<std::string> log_;
};

std::unique_ptr<gl::OffscreenRenderer> RendererTest::shot_;
std::string RendererTest::openError_;

// At 480 x 270 one framebuffer pixel is four logical pixels.

// Nested boxes round the screen's centre, each later one smaller, so none hides another.
DrawQuad Nested(const SpriteInfo* sprite, int depth, Color color = {1, 1, 1, 1}, float half = 160) {
    // Each depth takes 20 logical units off every side: with the default half, depths 0, 1 and 2
    // give boxes 320, 280 and 240 wide, or 80, 70 and 60 pixels. Size matters to the counts below:
    // an opaque picture 280 wide is expected unblended, one 240 wide blended.
    const float h = half - 20.0f * float(depth);
    return Quad(sprite, 960 - h, 540 - h, 960 + h, 540 + h, color);
}

// Checks order and batching together: the centre pixel shows which quad ended on top, and the
// frame counters show how the list was split into draw calls.
TEST_F(RendererTest, LaterQuadsDrawOnTopAndEachPageRunIsOneDrawCall) {
    struct Case {
        const char* name;
        std::vector<DrawQuad> quads;
        Rgba topmost; // at the centre, where all quads overlap
        int drawCalls;
        // The default is -1 because 0 is a real expectation: the plain quads case wants no blended
        // quad at all.
        int drawn = -1;   // quads drawn (default: all)
        int blended = -1; // quads drawn with blending (default: all)
    };
    // A change of page or of blending costs a draw call. White over blue is two calls though
    // neither blends, as they lie on different pages; the three small boxes of the fourth case
    // share a page and all blend, so they make one.
    const Case cases[] = {
        {"plain quads",
         {Nested(nullptr, 0, {1, 0, 0, 1}), Nested(nullptr, 1, {0, 1, 0, 1})},
         kGreen,
         1,
         2,
         0},
        {"page 1, page 0, page 1 (the smallest joins no unblended run)",
         {Nested(&kBlue, 0), Nested(&kWhite, 1), Nested(&kBlue, 2)},
         kBlueC,
         3,
         3,
         1},
        {"page 1 under page 0", {Nested(&kBlue, 0), Nested(&kWhite, 1)}, {255, 255, 255, 255}, 2, 2, 0},
        {"a plain quad joins the page's run",
         {Nested(&kWhite, 0, {1, 1, 1, 1}, 100), Nested(nullptr, 1, {1, 0, 0, 1}, 100),
          Nested(&kHalfWhite, 2, {0, 0, 0, 1}, 100)},
         {128, 0, 0, 255},
         1},
        {"a large opaque picture draws unblended in a run of its own",
         {Nested(&kWhite, 0), Nested(&kHalfWhite, 1, {0, 0, 0, 1})},
         {128, 128, 128, 255},
         2,
         2,
         1},
        {"a translucent tint blends an opaque picture",
         {Nested(&kBlue, 0), Nested(&kWhite, 1, {1, 0, 0, 0.5f})},
         {128, 0, 128, 255},
         2,
         2,
         1},
        {"what a later opaque picture covers wholly is not drawn",
         {Nested(&kBlue, 2), Nested(&kHalfWhite, 1), Nested(&kWhite, 0, {0, 1, 0, 1})},
         kGreen,
         1,
         1,
         0},
        {"a picture with transparent pixels hides nothing",
         {Nested(&kBlue, 1), Nested(&kHalfWhite, 0)},
         {128, 128, 255, 255},
         2,
         2,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.clear = kClearGrey;
        list.quads = c.quads;
        Draw(list);
        // Pixel (240, 135) is logical (960, 540), the centre on which Nested places every box.
        EXPECT_TRUE(Near(At(240, 135), c.topmost));
        EXPECT_EQ(stats().drawCalls, c.drawCalls);
        const int drawn = c.drawn < 0 ? int(c.quads.size()) : c.drawn;
        EXPECT_EQ(stats().quads, drawn);
        // Quads not drawn must be reported as hidden: the case with a covering green picture has
        // three quads and draws one, so two are hidden.
        EXPECT_EQ(stats().hiddenQuads, int(c.quads.size()) - drawn);
        // Left out, the blended count defaults to the quads drawn, not to the length of the list.
        EXPECT_EQ(stats().blendedQuads, c.blended < 0 ? drawn : c.blended);
    }
}

// Paints the safe area blue, the rest of the view red and leaves green as the clear colour, so
// each pixel tells which region it fell in.
TEST_F(RendererTest, TheViewFillsTheFramebufferAroundTheSafeArea) {
    struct Case {
        int width, height;
        int viewX, viewTop, viewWidth, viewHeight; // where the view lands; clear colour beyond
        int safeX, safeTop, safeWidth, safeHeight; // where the 1920 x 1080 safe area lands
    };
    // The scale comes from fitting the view, limited to between 4:3 and 21:9. At 640 x 270 the
    // widest view is 270 * 21 / 9 = 630, leaving bars of 5; the safe area is 480 wide, so it
    // starts at 5 + 75 = 80. At 300 x 500 the view is 300 x 225 with 137.5 rows above, listed as
    // 137, and the safe area is 168.75 rows high, listed as 169.
    const Case cases[] = {
        {480, 270, 0, 0, 480, 270, 0, 0, 480, 270},     // 16:9: the safe area is the view
        {480, 360, 0, 0, 480, 360, 0, 45, 480, 270},    // 4:3: more world above and below
        {630, 270, 0, 0, 630, 270, 75, 0, 480, 270},    // 21:9: more world left and right
        {640, 270, 5, 0, 630, 270, 80, 0, 480, 270},    // wider than 21:9: thin bars left and right
        {300, 500, 0, 137, 300, 225, 0, 165, 300, 169}, // portrait: the 4:3 view, bars above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        DrawList list;
        list.clear = {0, 1, 0, 1};
        // Much larger than the bleed area: whatever falls outside the view must be cut off.
        list.quads = {Quad(nullptr, -3000, -3000, 5000, 5000, {1, 0, 0, 1}),
                      Quad(nullptr, 0, 0, 1920, 1080, {0, 0, 1, 1})};
        Draw(list, c.width, c.height);
        // Bad pixels are counted and reported once, as a shifted edge could otherwise print
        // thousands of failures.
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const bool inView = x >= c.viewX && x < c.viewX + c.viewWidth && y >= c.viewTop &&
                                    y < c.viewTop + c.viewHeight;
                const bool inSafe = x >= c.safeX && x < c.safeX + c.safeWidth && y >= c.safeTop &&
                                    y < c.safeTop + c.safeHeight;
                // Edge rows of the safe area may round either way.
                const bool edge = std::abs(x - c.safeX) <= 1 || std::abs(x - c.safeX - c.safeWidth) <= 1 ||
                                  std::abs(y - c.safeTop) <= 1 || std::abs(y - c.safeTop - c.safeHeight) <= 1;
                // Only pixels inside the safe area are excused. With safeX 75, columns 75 and 76
                // are skipped, but column 74 must still be pure red.
                if (inSafe && edge) continue;
                if (!Near(At(x, y), inSafe ? kBlueC : inView ? kRed : kGreen, 0)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "pixels on the wrong side of the view's or the safe area's edge";
    }
}

TEST_F(RendererTest, SpriteCornersLandOnTheirPixelsWithTheRightOrientation) {
    // The quadrants sprite over logical x 400..800, y 400..800: pixels 100..199 both ways.
    // Corners are given bottom-left, bottom-right, top-right, top-left of the sprite.
    const Vec2 screenTL{400, 400}, screenTR{800, 400}, screenBR{800, 800}, screenBL{400, 800};
    struct Case {
        const char* name;
        Vec2 bl, br, tr, tl;
        Rgba atTopLeft, atTopRight, atBottomLeft, atBottomRight; // screen positions
    };
    // The upright case gives the sprite's own colours: red top left, green top right, blue bottom
    // left, yellow bottom right. In the quarter turn its bottom-left corner goes to the screen's
    // top left, so blue is expected there.
    const Case cases[] = {
        {"upright", screenBL, screenBR, screenTR, screenTL, kRed, kGreen, kBlueC, kYellow},
        {"turned a quarter clockwise", screenTL, screenBL, screenBR, screenTR, kBlueC, kRed, kYellow, kGreen},
        {"mirrored", screenBR, screenBL, screenTL, screenTR, kGreen, kRed, kYellow, kBlueC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawQuad q;
        q.sprite = &kQuadrants;
        // Corners are set by hand since a turned or mirrored sprite needs its own corner order;
        // the other fields of q keep their defaults.
        q.corner[0] = c.bl, q.corner[1] = c.br, q.corner[2] = c.tr, q.corner[3] = c.tl;
        DrawList list;
        list.clear = kClearGrey;
        list.quads = {q};
        Draw(list);
        // The samples lie ten pixels in from the outer edges, far from the seams at 150 where
        // filtering mixes the quadrants.
        EXPECT_TRUE(Near(At(110, 110), c.atTopLeft));
        EXPECT_TRUE(Near(At(189, 110), c.atTopRight));
        EXPECT_TRUE(Near(At(110, 189), c.atBottomLeft));
        EXPECT_TRUE(Near(At(189, 189), c.atBottomRight));
        // The sprite's edges: first and last covered pixels, and the ones just outside.
        for (int along : {100, 150, 199}) {
            // A covered edge pixel only has to differ from the background, since its exact colour
            // may be a mix at the seam. The pixels outside must be exactly grey, which catches a
            // quad that is one pixel too large or shifted.
            EXPECT_FALSE(Near(At(100, along), kGrey, 0));
            EXPECT_FALSE(Near(At(199, along), kGrey, 0));
            EXPECT_FALSE(Near(At(along, 100), kGrey, 0));
            EXPECT_FALSE(Near(At(along, 199), kGrey, 0));
            EXPECT_TRUE(Near(At(99, along), kGrey, 0));
            EXPECT_TRUE(Near(At(200, along), kGrey, 0));
            EXPECT_TRUE(Near(At(along, 99), kGrey, 0));
            EXPECT_TRUE(Near(At(along, 200), kGrey, 0));
        }
    }
}

TEST_F(RendererTest, FillCutsTheSpriteFromItsLeftEdgeWithoutSqueezingIt) {
    struct Case {
        float fill;
        bool turned; // a quarter clockwise: the sprite's left edge is at the top
        // Along the sprite's width at 10 %, 40 %, 60 % and 90 %, in its top half:
        Rgba at10, at40, at60, at90;
    };
    // A fill of 0.75 ends at pixel 175, so the sample at 160 is still green and the one at 190 is
    // background. At 0.5 a squeezed sprite would have its seam at 125 and show green at 140; the
    // expected red proves that it is cut instead.
    const Case cases[] = {
        {1.0f, false, kRed, kRed, kGreen, kGreen}, {0.75f, false, kRed, kRed, kGreen, kGrey},
        {0.5f, false, kRed, kRed, kGrey, kGrey},   {0.25f, false, kRed, kGrey, kGrey, kGrey},
        {0.0f, false, kGrey, kGrey, kGrey, kGrey}, {0.5f, true, kRed, kRed, kGrey, kGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("fill " + std::to_string(c.fill) + (c.turned ? " turned" : ""));
        // Over logical 400..800: framebuffer pixels 100..199.
        DrawQuad q = Quad(&kQuadrants, 400, 400, 800, 800);
        // The sprite's bottom-left and top-left corners go to the screen's top edge, so the cut
        // now runs from top to bottom.
        if (c.turned)
            q.corner[0] = {400, 400}, q.corner[1] = {400, 800}, q.corner[2] = {800, 800},
            q.corner[3] = {800, 400};
        q.fill = c.fill;
        DrawList list;
        list.clear = kClearGrey;
        list.quads = {q};
        Draw(list);
        const Rgba expected[4] = {c.at10, c.at40, c.at60, c.at90};
        const int along[4] = {110, 140, 160, 190};
        for (int i = 0; i < 4; ++i) {
            // Upright: along x in the top half (y 120). Turned: the sprite's top half is the
            // screen's right half (x 180), and its left edge is at the top.
            const Rgba pixel = c.turned ? At(180, along[i]) : At(along[i], 120);
            EXPECT_TRUE(Near(pixel, expected[i])) << "at "
                                                  << (i == 0   ? 10
                                                      : i == 1 ? 40
                                                      : i == 2 ? 60
                                                               : 90)
                                                  << " %";
        }
    }
}

TEST_F(RendererTest, TintMultipliesAndAlphaBlendsOverWhatIsBelow) {
    struct Case {
        const char* name;
        Color below; // a plain quad under the sprite
        const SpriteInfo* sprite;
        Color tint;
        Rgba expected;
    };
    // Expected values are texture times tint, weighted by alpha, plus what is below times one
    // minus alpha. Green at 0.25 over red gives 255 * 0.75 = 191 red and 255 * 0.25 = 64 green.
    // For the half-white sprite the alphas multiply to 0.25, giving 64 over black.
    const Case cases[] = {
        {"opaque tint", {0, 0, 0, 1}, &kWhite, {1, 0, 0, 1}, kRed},
        {"tint colour times texture colour", {0, 0, 0, 1}, &kQuadrants, {0.5f, 1, 1, 1}, {128, 0, 0, 255}},
        {"half-transparent tint", {0, 0, 1, 1}, &kWhite, {1, 1, 1, 0.5f}, {128, 128, 255, 255}},
        {"texture alpha times tint alpha", {0, 0, 0, 1}, &kHalfWhite, {1, 1, 1, 0.5f}, {64, 64, 64, 255}},
        {"plain quad", {1, 0, 0, 1}, nullptr, {0, 1, 0, 0.25f}, {191, 64, 0, 255}},
        {"invisible", {0, 0, 1, 1}, &kWhite, {1, 0, 0, 0}, kBlueC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.clear = kClearGrey;
        list.quads = {Quad(nullptr, 400, 400, 800, 800, c.below), Quad(c.sprite, 400, 400, 800, 800, c.tint)};
        Draw(list);
        // Inside the top-left quadrant for the quadrants sprite.
        EXPECT_TRUE(Near(At(115, 115), c.expected));
    }
}

TEST_F(RendererTest, FilteringNeverReachesIntoTheNeighbouringSprite) {
    // The edge sprite magnified 15 times: on its page the quadrants' blue and
    // yellow row lies right above it, and transparent texels right beside it.
    DrawList list;
    // White makes a mixed-in transparent texel visible: it would raise green and blue in pixels
    // that must stay pure red.
    list.clear = {1, 1, 1, 1};
    list.quads = {Quad(&kEdge, 0, 0, 1920, 960)};
    Draw(list);
    // The quad covers 480 x 240 pixels, so rows 0 and 239 are its outermost ones, where filtering
    // would first pick up a neighbour's texels.
    for (int x : {0, 60, 200}) {
        EXPECT_TRUE(Near(At(x, 0), kRed)) << x;   // top row
        EXPECT_TRUE(Near(At(x, 239), kRed)) << x; // bottom row
    }
    EXPECT_TRUE(Near(At(420, 0), {255, 255, 255, 255}));
}

// The renderer is shared by the suite, so kMissing should stay out of other tests: an earlier draw
// of it could use up the single message expected here.
TEST_F(RendererTest, MissingSpriteIsLoggedOnceByNameAndDrawsNothing) {
    DrawList list;
    list.clear = kClearGrey;
    list.quads = {Quad(&kMissing, 400, 400, 800, 800), Quad(nullptr, 1200, 400, 1600, 800, {1, 0, 0, 1})};
    Draw(list);
    // The second identical frame is what proves that the message is not repeated per frame.
    Draw(list);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("'not-in-the-atlas'"), std::string::npos) << log_[0];
    EXPECT_TRUE(Near(At(150, 150), kGrey, 0));
    // The plain quad after the missing sprite covers pixels 300 to 399 across and must still be
    // drawn.
    EXPECT_TRUE(Near(At(350, 150), kRed, 0));
}

// A picture stored trimmed to its visible part draws what the whole one
// draws: the same texel under every pixel, however it is placed or cut.
TEST_F(RendererTest, TrimmedPictureDrawsTheSamePixelsAsTheWholeOne) {
    const SpriteInfo whole{6, "ring"}, trimmed{7, "ring_trimmed"};
    // Turns a copy of the quad about its centre, the midpoint of two opposite corners. As y points
    // down, a positive angle turns clockwise on the screen: at 90 degrees a point to the right of
    // the centre moves below it.
    const auto turned = [](DrawQuad q, float degrees) {
        const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
        const Vec2 centre = (q.corner[0] + q.corner[2]) * 0.5f;
        for (Vec2& p : q.corner) {
            const Vec2 d = p - centre;
            p = centre + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
        }
        return q;
    };
    const auto filled = [](DrawQuad q, float fill) {
        q.fill = fill;
        return q;
    };
    struct Case {
        const char* name;
        // A std::function lets lambdas with and without captures share one table. Those that
        // capture refer to turned and filled by reference, so the table must not outlive this
        // test.
        std::function<DrawQuad(const SpriteInfo*)> quad;
    };
    const Case cases[] = {
        {"five times its size", [](const SpriteInfo* s) { return Quad(s, 800, 380, 1120, 700); }},
        {"stretched, off the pixel grid", [](const SpriteInfo* s) { return Quad(s, 701, 303, 1333, 777); }},
        {"turned 30 degrees", [&](const SpriteInfo* s) { return turned(Quad(s, 800, 380, 1120, 700), 30); }},
        {"cut to half its width",
         [&](const SpriteInfo* s) { return filled(Quad(s, 800, 380, 1120, 700), 0.5f); }},
        {"cut before its visible part",
         [&](const SpriteInfo* s) { return filled(Quad(s, 800, 380, 1120, 700), 0.2f); }},
        {"half off the screen", [](const SpriteInfo* s) { return Quad(s, -160, 380, 160, 700); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.clear = {0.5f, 0.5f, 0.5f, 1};
        list.quads = {c.quad(&whole)};
        Draw(list);
        // This must be a copy, because the next Draw overwrites pixels_.
        const std::vector<uint8_t> want = pixels_;
        list.quads = {c.quad(&trimmed)};
        Draw(list);
        int differing = 0, worst = 0;
        for (size_t k = 0; k < want.size(); ++k) {
            const int d = std::abs(int(want[k]) - int(pixels_[k]));
            // Counts colour channels, not pixels. A difference of 1 is accepted as rounding, yet
            // still shows in worst, which is printed if another channel is further off.
            differing += d > 1, worst = std::max(worst, d);
        }
        EXPECT_EQ(differing, 0) << "worst " << worst;
    }
}

TEST_F(RendererTest, ScreenshotIsAnOpaquePngOfTheFramebufferSize) {
    DrawList list;
    list.clear = {0, 0, 0, 1};
    // Both quads are translucent, so blending touches the framebuffer's alpha as well as its
    // colours; the file must come out opaque all the same.
    list.quads = {Quad(&kHalfWhite, 0, 0, 1920, 1080), Quad(nullptr, 0, 0, 960, 540, {0, 1, 0, 0.3f})};
    std::string error;
    // At 320 x 240 the safe area takes 180 rows, which leaves 30 above and below where only the
    // clear colour shows. The alpha check covers those as well.
    ASSERT_TRUE(shot_->Resize(320, 240, &error)) << error;
    const std::string path = ScratchDir() + "/shot.png";
    ASSERT_TRUE(shot_->Screenshot(list, path, &error)) << error;
    int w = 0, h = 0;
    std::vector<uint8_t> png;
    ASSERT_TRUE(ReadPng(path, w, h, png));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    int translucent = 0;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    for (size_t i = 3; i < png.size(); i += 4)
        translucent += png[i] != 255;
    EXPECT_EQ(translucent, 0);
}

} // namespace
} // namespace sp::test
