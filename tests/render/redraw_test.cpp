// Redrawing only what changed: over scripted games the renderer that keeps
// its last frame and redraws the changed rectangles shows, frame for frame,
// the picture a full redraw shows, whether it keeps the frame itself or draws
// straight into a target that keeps it (and a window that is shown only the
// rectangles said to have changed shows it too); a frame where nothing
// changed costs no draw call at all.
//
// Every frame is drawn the changed way; every fourth, and every frame of a
// scene change, is also drawn in full and compared. An idle scene changes its
// picture only when its panda takes a new pose, a few times a second.
#include "app/headless/runner.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/offscreen.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>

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
            int unchanged = 0, partial = 0, scenes = 0, lastScene = -1;
            std::string firstFault;
            o.afterTick = [&](sp::Engine& e, int64_t frame) {
                if (!firstFault.empty()) return;
                const bool sceneChanged = e.activeSceneIndex() != lastScene;
                if (sceneChanged) ++scenes, lastScene = e.activeSceneIndex();
                sp::BuildDrawList(e, list);
                const bool compare = sceneChanged || frame % 4 == 0;
                ASSERT_TRUE(changed.RenderChanged(list, compare ? &got : nullptr));
                if (changed.renderer().lastFrame().redrawnPixels < (long long)kWidth * kHeight) ++partial;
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
        }
}

bool SameQuad(const sp::DrawQuad& a, const sp::DrawQuad& b) {
    for (int k = 0; k < 4; ++k)
        if (a.corner[k].x != b.corner[k].x || a.corner[k].y != b.corner[k].y) return false;
    return a.sprite == b.sprite && a.fill == b.fill && a.color.r == b.color.r && a.color.g == b.color.g &&
           a.color.b == b.color.b && a.color.a == b.color.a;
}

TEST(ChangedRedraw, AnIdleSceneChangesItsPictureOnlyAFewTimesASecond) {
    // From when the deal is done until just before the hint hand: only the
    // panda breathes (15 poses a second) and, on the start scene, the arrow
    // bobs (20 a second); the start scene's panda also waves now and then.
    struct Case {
        int scene;
        double fromSeconds, toSeconds;
        int mostChangedFramesPerSecond;
    } cases[] = {{1, 2.5, 5.4, 17}, {0, 1.0, 8.0, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        headless::RunOptions o;
        o.root = SORTPLAY_SOURCE_ROOT;
        o.scene = c.scene;
        o.seconds = c.toSeconds;
        sp::DrawList last, list;
        int changedFrames = 0;
        o.afterTick = [&](sp::Engine& e, int64_t frame) {
            sp::BuildDrawList(e, list);
            if (frame > c.fromSeconds * 60) {
                bool same = list.quads.size() == last.quads.size();
                for (size_t i = 0; same && i < list.quads.size(); ++i)
                    same = SameQuad(list.quads[i], last.quads[i]);
                changedFrames += !same;
            }
            std::swap(last, list);
        };
        headless::Run(o);
        EXPECT_LE(changedFrames, c.mostChangedFramesPerSecond * (c.toSeconds - c.fromSeconds));
        EXPECT_GT(changedFrames, 0) << "the panda still breathes";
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

} // namespace
