// Redrawing only what changed: over scripted games the renderer that keeps
// its last frame and redraws the changed rectangles shows, frame for frame,
// the picture a full redraw shows, whether it keeps the frame itself or draws
// straight into a target that keeps it (and a window that is shown only the
// rectangles said to have changed shows it too), also where the confetti has
// it redraw everything over the underlay it keeps of the game under it (only
// the pieces drawn over it, also while the panda cheers there); a frame where
// nothing changed costs no draw call at all.
//
// Every frame is drawn the changed way; every fourth, and every frame of a
// scene change, is also drawn in full and compared. An idle scene changes its
// picture only on the pose frames its idle motions share, 12 a second.
#include "app/headless/runner.h"
#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/offscreen.h"

#include <algorithm>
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
    // Where the frame is kept: in the renderer's own texture (a window whose
    // back buffer is undefined after a swap), straight in a preserved target,
    // in the oldest of three buffers that the renderer is told the age of, or
    // in a back buffer never swapped whose changed rectangles are copied out.
    const struct Target {
        const char* what;
        int presentBuffers;
        bool copyChangedOut = false;
    } targets[] = {{"kept frame, copied", 0},
                   {"preserved target", 1},
                   {"three buffers by age", 3},
                   {"changed rectangles copied out of the back buffer", 1, true}};
    for (const Target& target : targets)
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
            int unchanged = 0, partial = 0, scenes = 0, lastScene = -1, overUnderlay = 0, onlyPieces = 0;
            std::string firstFault;
            o.afterTick = [&](sp::Engine& e, int64_t frame) {
                if (!firstFault.empty()) return;
                const bool sceneChanged = e.activeSceneIndex() != lastScene;
                if (sceneChanged) ++scenes, lastScene = e.activeSceneIndex();
                sp::BuildDrawList(e, list);
                const bool compare = sceneChanged || frame % 4 == 0;
                ASSERT_TRUE(changed.RenderChanged(list, compare ? &got : nullptr));
                if (changed.renderer().lastFrame().redrawnPixels < (long long)kWidth * kHeight) ++partial;
                overUnderlay += changed.renderer().lastFrame().underlayFrames;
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
            }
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
