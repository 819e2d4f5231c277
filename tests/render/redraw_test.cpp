// Redrawing only what changed: over scripted games the renderer that keeps
// its last frame and redraws the changed rectangles shows, frame for frame,
// the picture a full redraw shows, whether it keeps the frame itself or draws
// straight into a target that keeps it (and a window that is shown only the
// rectangles said to have changed shows it too), also where the confetti has
// it redraw everything over the underlay it keeps of the game under it (only
// the pieces drawn over it, also while the panda cheers there, and the
// underlay copied back only under the last frame's pieces where the target
// holds that frame); a frame where nothing changed costs no draw call at all.
//
// Every frame is drawn the changed way; every fourth, and every frame of a
// scene change, is also drawn in full and compared. An idle scene changes its
// picture only on the pose frames its idle motions share, 12 a second.
#include "app/headless/runner.h"
#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/offscreen.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

/// The first pixel further than the golden tolerance (2 per channel) apart, or empty.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width) {
    if (a.size() != b.size()) return "sizes differ";
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(int(a[i]) - int(b[i])) > 2) {
            const size_t pixel = i / 4;
            return "pixel " + std::to_string(pixel % size_t(width)) + "," +
                   std::to_string(pixel / size_t(width)) + " channel " + std::to_string(i % 4) + ": " +
                   std::to_string(a[i]) + " drawn anew, " + std::to_string(b[i]) + " in full";
        }
    return "";
}

/// Opens the renderer drawn in full and the one drawn the changed way, on the test atlas.
bool OpenBoth(sp::gl::OffscreenRenderer& full, sp::gl::OffscreenRenderer& changed, int width, int height,
              std::string* err) {
    return full.Open(width, height, SORTPLAY_ATLAS_DIR, err) &&
           changed.Open(width, height, SORTPLAY_ATLAS_DIR, err);
}

/// Where the frame is kept: in the renderer's own texture (a window whose
/// back buffer is undefined after a swap), straight in a preserved target,
/// in the oldest of three buffers that the renderer is told the age of, or
/// in a back buffer never swapped whose changed rectangles are copied out.
/// Where the target holds the last frame (all but the oldest of three
/// buffers), a frame over the underlay copies the underlay back only where
/// the last frame's pieces lay and where the underlay changed; into the
/// renderer's own kept frame only where the GL has no blit (with one the
/// whole underlay goes in as a plain memory copy).
struct Target {
    const char* what;
    int presentBuffers;
    bool copyChangedOut = false;
    bool holdsLast = true;
};
const Target kTargets[] = {{"kept frame, copied", 0},
                           {"preserved target", 1},
                           {"three buffers by age", 3, false, false},
                           {"changed rectangles copied out of the back buffer", 1, true}};

TEST(ChangedRedraw, ShowsWhatAFullRedrawShowsAndNothingChangedCostsNoDrawCall) {
    constexpr int kWidth = 640, kHeight = 360;
    sp::gl::OffscreenRenderer full, changed;
    std::string err;
    if (!OpenBoth(full, changed, kWidth, kHeight, &err)) GTEST_SKIP() << "no GL context: " << err;
    struct Run {
        const char* what;
        bool autoplay;
        const char* input;
        double seconds;
        int scene = 1;
    };
    const Run runs[] = {
        // A wrong drop slides home with a head shake; then idle until the hint hand shows.
        {"wrong drop, then the hint hand", false,
         "2.2 drag 402 342 1500 900 0.3\n3.5 drag 402 342 700 500 0.5\n", 10.5},
        // Drags, cheers, the completion confetti and the start scene loading with its panda.
        {"a whole game, then the start scene", true, "", 15.6},
    };
    for (const Target& target : kTargets)
        for (const Run& run : runs) {
            SCOPED_TRACE(std::string(run.what) + ", " + target.what);
            ASSERT_TRUE(changed.SetPresentBuffers(target.presentBuffers, &err, target.copyChangedOut)) << err;
            headless::RunOptions o;
            o.root = SORTPLAY_SOURCE_ROOT;
            o.scene = run.scene;
            o.seed = 1;
            o.seconds = run.seconds;
            o.autoplay = run.autoplay;
            o.inputText = run.input;
            std::vector<uint8_t> want, got;
            sp::DrawList list;
            int unchanged = 0, partial = 0, scenes = 0, lastScene = -1, overUnderlay = 0, onlyPieces = 0,
                underPieces = 0;
            bool lastOverUnderlay = false;
            std::string firstFault;
            o.afterTick = [&](sp::Engine& e, int64_t frame) {
                if (!firstFault.empty()) return;
                const bool sceneChanged = e.activeSceneIndex() != lastScene;
                if (sceneChanged) ++scenes, lastScene = e.activeSceneIndex();
                sp::BuildDrawList(e, list);
                // Every other frame after one over the underlay (what it leaves behind stays).
                const bool compare = sceneChanged || frame % 4 == 0 || (lastOverUnderlay && frame % 2 == 0);
                ASSERT_TRUE(changed.RenderChanged(list, compare ? &got : nullptr));
                if (changed.renderer().lastFrame().redrawnPixels < (long long)kWidth * kHeight) ++partial;
                overUnderlay += changed.renderer().lastFrame().underlayFrames;
                lastOverUnderlay = changed.renderer().lastFrame().underlayFrames > 0;
                // Copied back from the underlay: under a third of the frame.
                if (lastOverUnderlay && changed.renderer().lastFrame().underlayPixels < kWidth * kHeight / 3)
                    ++underPieces;
                // The confetti pieces are the list's plain quads: over the underlay, they alone.
                if (changed.renderer().lastFrame().underlayFrames > 0 &&
                    changed.renderer().lastFrame().overUnderlayQuads ==
                        std::count_if(list.quads.begin(), list.quads.end(),
                                      [](const sp::DrawQuad& q) { return !q.sprite; }))
                    ++onlyPieces;
                // The same frame again: nothing to draw, and the picture stands
                // (unless a page just got its mipmaps: then the rest is redrawn with them).
                if (frame % 30 == 0 && !changed.renderer().lastFrame().mipmapsBuilt) {
                    ASSERT_TRUE(changed.RenderChanged(list, nullptr));
                    const sp::gl::Renderer::FrameStats stats = changed.renderer().lastFrame();
                    if (!stats.changed && stats.drawCalls == 0)
                        ++unchanged;
                    else if (firstFault.empty())
                        firstFault = "frame " + std::to_string(frame) +
                                     " again: " + std::to_string(stats.drawCalls) + " draw calls";
                }
                if (!compare) return;
                ASSERT_TRUE(full.Render(list, want));
                if (std::string d = FirstDifference(got, want, kWidth); !d.empty() && firstFault.empty())
                    firstFault = "frame " + std::to_string(frame) + ": " + d;
            };
            headless::Run(o);
            EXPECT_EQ(firstFault, "");
            // The run exercised both kinds of frame that matter, and (the whole game) a scene load.
            EXPECT_GT(unchanged, 0);
            EXPECT_GT(partial, 0);
            EXPECT_EQ(scenes, run.autoplay ? 2 : 1);
            // The confetti all over the game: redrawn in full over the underlay of what stood still.
            if (run.autoplay) {
                EXPECT_GT(overUnderlay, 60);
                EXPECT_GT(onlyPieces, overUnderlay * 3 / 4);
                if (target.holdsLast &&
                    (target.presentBuffers > 0 || !changed.renderer().gl().BlitFramebuffer))
                    EXPECT_GT(underPieces, overUnderlay * 9 / 10);
                else
                    EXPECT_EQ(underPieces, 0) << "the whole underlay is copied in";
            }
        }
}

// Pieces of every shape falling over a still game, drawn over the underlay:
// each frame shows what a full redraw shows, in every kind of target, and
// where the target holds the last frame only what lay under the last
// pieces (and what changed in the game) is copied back from the underlay.
// The pieces turn and fall at fractional positions and come and go; among
// them a sliver too thin to grow round, a bow tie, a quad of no area, one
// half off the screen, one reaching far beyond it for a frame, see-through,
// textured and cut ones. Under them a bar drains, a cut picture fills and
// empties, and the still part's last picture changes every fifth frame and
// goes and comes back.
TEST(ChangedRedraw, PiecesOfEveryShapeOverTheUnderlayShowWhatAFullRedrawShows) {
    constexpr int kWidth = 640, kHeight = 360, kFrames = 150;
    sp::gl::OffscreenRenderer full, changed;
    std::string err;
    if (!full.Open(kWidth, kHeight, sp::test::TestAtlasDir(), &err) ||
        !changed.Open(kWidth, kHeight, sp::test::TestAtlasDir(), &err))
        GTEST_SKIP() << "no GL context: " << err;
    using sp::test::Quad;
    const sp::SpriteInfo quadrants{0, "quadrants"}, white{1, "white"}, halfWhite{2, "halfwhite"},
        blue{4, "blue"}, ring{6, "ring"}, ringTrimmed{7, "ring_trimmed"};
    const sp::Color palette[] = {{1, 0.31f, 0.43f, 1},
                                 {1, 0.79f, 0.16f, 1},
                                 {0.21f, 0.66f, 1, 1},
                                 {0.31f, 0.82f, 0.42f, 1},
                                 {0.7f, 0.42f, 1, 1}};
    const auto frameList = [&](int f) {
        sp::DrawList list;
        list.clear = {0.2f, 0.2f, 0.25f, 1};
        auto& q = list.quads;
        q.push_back(Quad(&quadrants, -300, -200, 2220, 1280));
        q.push_back(Quad(&white, 100, 100, 400, 300, {0.2f, 0.6f, 0.3f, 1}));
        q.push_back(Quad(&halfWhite, 300, 200, 700, 600));
        q.push_back(Quad(&blue, 1200, 100, 1500, 400));
        q.push_back(Quad(nullptr, 800, 700, 1100, 900, {0.9f, 0.5f, 0.1f, 1}));
        q.push_back(Quad(&ring, 1500, 600, 1800, 900));
        q.push_back(Quad(&white, 200, 950, 1700, 1010, {0.3f, 0.8f, 1, 1})); // the bar, draining
        q.back().fill = 1 - 0.0043f * float(f);
        q.push_back(Quad(&ringTrimmed, 600, 300, 900, 600));
        q.back().fill = 0.3f + 0.5f * std::abs(std::sin(0.05f * float(f)));
        if ((f / 20) % 3 != 2) q.push_back(Quad((f / 5) % 2 ? &blue : &quadrants, 1000, 500, 1090, 590));
        const int newest = std::min(3 * f, 260), oldest = f > 50 ? 2 * (f - 50) : 0;
        for (int k = oldest; k < newest; ++k) {
            const float age = float(f) - float(k) / 3;
            const float cx = k % 23 == 0 ? -4.5f : float((k * 137) % 1900) + 10.3f;
            const float cy = -60 + age * (7.3f + float(k % 7)), grow = 0.8f + 0.1f * float(k % 5);
            const float w = (k % 17 == 3 ? 0.4f : 22) * grow / 2, h = (k % 17 == 3 ? 120 : 34) * grow / 2;
            const float turn = 0.7f * float(k) + 0.05f * age * (k % 2 ? 1 : -1);
            const float c = std::cos(turn), sn = std::sin(turn);
            sp::DrawQuad piece;
            const float along[4][2] = {{-w, h}, {w, h}, {w, -h}, {-w, -h}};
            for (int i = 0; i < 4; ++i)
                piece.corner[i] = {cx + along[i][0] * c - along[i][1] * sn,
                                   cy + along[i][0] * sn + along[i][1] * c};
            piece.color = palette[k % 5];
            if (k % 17 == 5) std::swap(piece.corner[2], piece.corner[3]); // a bow tie
            if (k % 17 == 7) piece.corner[1] = piece.corner[2] = piece.corner[3] = piece.corner[0];
            if (k % 17 == 9) piece.sprite = &halfWhite;
            if (k % 17 == 11) piece.color.a = 0.5f;
            if (k % 17 == 13) piece.fill = 0.6f;
            if (k % 17 == 15) piece.sprite = &ringTrimmed;
            q.push_back(piece);
        }
        if (f == 70) { // for one frame, a see-through piece out to far beyond the screen
            const float far = 1e12f;
            q.push_back(Quad(nullptr, -far, -far, far, far, {0.9f, 0.9f, 0.2f, 0.3f}));
        }
        return list;
    };
    for (const Target& target : kTargets) {
        SCOPED_TRACE(target.what);
        ASSERT_TRUE(changed.SetPresentBuffers(target.presentBuffers, &err, target.copyChangedOut)) << err;
        int overUnderlay = 0, underPieces = 0;
        std::vector<uint8_t> got, want;
        for (int f = 0; f < kFrames; ++f) {
            const sp::DrawList list = frameList(f);
            ASSERT_TRUE(changed.RenderChanged(list, &got));
            const sp::gl::Renderer::FrameStats& stats = changed.renderer().lastFrame();
            overUnderlay += stats.underlayFrames;
            if (stats.underlayFrames > 0 && stats.underlayPixels < kWidth * kHeight / 2) ++underPieces;
            ASSERT_TRUE(full.Render(list, want));
            ASSERT_EQ(FirstDifference(got, want, kWidth), "") << "frame " << f;
        }
        EXPECT_GT(overUnderlay, kFrames * 3 / 4);
        if (target.holdsLast && (target.presentBuffers > 0 || !changed.renderer().gl().BlitFramebuffer))
            EXPECT_GT(underPieces, overUnderlay * 9 / 10);
        else
            EXPECT_EQ(underPieces, 0) << "the whole underlay is copied in";
    }
}

/// Frames whose picture differs from the frame before, per second of game time.
std::vector<int> ChangedFramesPerSecond(headless::RunOptions o) {
    std::vector<int> perSecond(size_t(o.seconds + 1), 0);
    sp::DrawList last, list;
    o.afterTick = [&](sp::Engine& e, int64_t frame) {
        sp::BuildDrawList(e, list);
        if (frame > 0 && !sp::SamePicture(list, last))
            ++perSecond[size_t(frame / sp::Engine::kTicksPerSecond)];
        std::swap(last, list);
    };
    headless::Run(o);
    return perSecond;
}

TEST(ChangedRedraw, AnIdleSceneChangesItsPictureOnTheSharedPoseFramesOnly) {
    // Every scene left alone from when its pictures are dealt: the idle
    // motions (the panda breathing and waving, the start arrow bobbing, the
    // windmill, the dog and the rooster, the floating toys, the hint hand
    // that comes after 5.5 s) take new poses together, 12 times a second.
    struct Case {
        int scene;
        int fromSecond, toSecond;
        bool moves; // something idles there
    } cases[] = {{0, 0, 12, true},  {1, 3, 12, true},  {2, 3, 12, true},  {3, 3, 12, true},
                 {4, 3, 12, true},  {5, 3, 12, true},  {6, 3, 12, true},  {7, 1, 12, true},
                 {8, 4, 12, false}, {9, 2, 12, false}, {10, 2, 12, true}, {11, 2, 12, false},
                 {12, 1, 12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        headless::RunOptions o;
        o.root = SORTPLAY_SOURCE_ROOT;
        o.scene = c.scene;
        o.seconds = c.toSecond;
        const std::vector<int> changed = ChangedFramesPerSecond(o);
        int all = 0;
        for (int s = c.fromSecond; s < c.toSecond; ++s) {
            EXPECT_LE(changed[size_t(s)], 12) << "second " << s;
            all += changed[size_t(s)];
        }
        if (c.moves) {
            EXPECT_GT(all, 0) << "the idle motions still move";
        }
    }
}

// A quad reaching far past the screen (a picture flung away, scaled up without
// end, or gone to infinity) is drawn the changed way as in full: its changed
// rectangle is the view, never a pixel edge converted out of int's range
// (which once left the frame unredrawn).
TEST(ChangedRedraw, AQuadFarBeyondTheScreenIsRedrawnAsInFull) {
    constexpr int kWidth = 320, kHeight = 180;
    sp::gl::OffscreenRenderer full, changed;
    std::string err;
    if (!OpenBoth(full, changed, kWidth, kHeight, &err)) GTEST_SKIP() << "no GL context: " << err;
    const float inf = std::numeric_limits<float>::infinity();
    for (const float far : {1e12f, 3e38f, inf}) {
        SCOPED_TRACE(far);
        sp::DrawList list;
        sp::DrawQuad q;
        q.corner[0] = {-far, -far}, q.corner[1] = {far, -far}, q.corner[2] = {far, far},
        q.corner[3] = {-far, far};
        q.color = {1, 0, 0, 1};
        list.quads.push_back(q);
        std::vector<uint8_t> got, want;
        ASSERT_TRUE(changed.RenderChanged(list, &got));
        list.quads[0].color = {0, 0, 1, 1};
        ASSERT_TRUE(changed.RenderChanged(list, &got));
        ASSERT_TRUE(full.Render(list, want));
        EXPECT_EQ(FirstDifference(got, want, kWidth), "");
    }
}

TEST(ChangedRedraw, WhatTheChildDoesAndTheDealAreNotHeldBack) {
    // The deal (the first 2.5 s), a finger dragging a picture for a second,
    // the wrong drop's slide home: a new picture every frame.
    headless::RunOptions o;
    o.root = SORTPLAY_SOURCE_ROOT;
    o.scene = 1;
    o.seconds = 5;
    o.inputText = "3.0 drag 402 342 1500 900 1.0\n";
    const std::vector<int> changed = ChangedFramesPerSecond(o);
    EXPECT_GT(changed[1], 30) << "the deal";
    EXPECT_GE(changed[3], 58) << "the drag";
}

} // namespace
