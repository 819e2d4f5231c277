// Every scene of scenes/index.json fills every screen from 4:3 to 21:9: drawn
// over the whole 2520 x 1440 logical area around the safe area, wherever its
// camera rests, its opaque pictures leave no pixel of that area showing the
// (transparent) clear colour. A new scene is checked as soon as it is listed.
#include "app/headless/runner.h"
#include "platform/camera/camera.h"
#include "platform/core/library.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/offscreen.h"
#include "platform/render/gl/screen_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

using sp::gl::kBleedHeight;
using sp::gl::kBleedWidth;
using sp::gl::kLogicalHeight;
using sp::gl::kLogicalWidth;

// One framebuffer pixel per four logical pixels is fine enough for a gap a child would see.
constexpr int kCheckWidth = int(kBleedWidth) / 4, kCheckHeight = int(kBleedHeight) / 4;

const sp::gl::LogicalRect kBleed{(kLogicalWidth - kBleedWidth) / 2, (kLogicalHeight - kBleedHeight) / 2,
                                 (kLogicalWidth + kBleedWidth) / 2, (kLogicalHeight + kBleedHeight) / 2};

struct Rest {
    double seconds;
    float cameraX = 0, cameraY = 0;
    std::string gap; ///< empty: covered
};

/// Draws the frame over the bleed area on a transparent clear colour and says
/// where (in logical pixels) it is not opaque.
std::string Gaps(sp::gl::OffscreenRenderer& r, sp::DrawList list) {
    list.clear = {1, 0, 1, 0};
    std::vector<uint8_t> rgba;
    if (!r.RenderView(list, kBleed, rgba)) return "could not draw";
    int count = 0, x0 = kCheckWidth, y0 = kCheckHeight, x1 = -1, y1 = -1;
    for (int y = 0; y < kCheckHeight; ++y)
        for (int x = 0; x < kCheckWidth; ++x)
            if (rgba[(size_t(y) * kCheckWidth + size_t(x)) * 4 + 3] < 250) {
                ++count;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (count == 0) return "";
    std::ostringstream out;
    out << count * 16 << " logical pixels uncovered within x " << kBleed.x0 + float(x0) * 4 << ".."
        << kBleed.x0 + float(x1 + 1) * 4 << ", y " << kBleed.y0 + float(y0) * 4 << ".."
        << kBleed.y0 + float(y1 + 1) * 4;
    return out.str();
}

std::vector<Rest> CheckScene(sp::gl::OffscreenRenderer& r, int scene, const std::string& input,
                             std::vector<double> seconds, bool fromTile = false) {
    std::vector<Rest> rests;
    for (double s : seconds)
        rests.push_back({s, 0, 0, ""});
    headless::RunOptions o;
    o.root = SORTPLAY_SOURCE_ROOT;
    o.scene = scene;
    o.seconds = seconds.back() + 0.05;
    o.inputText = input;
    o.fromTile = fromTile;
    // The pages each scene needs are resident with it, as in the game.
    o.beforeFirstScene = [&](sp::Engine& e) {
        e.prepareScene = [&](int index, std::string* why) { return r.renderer().UseScene(index, why); };
    };
    o.afterTick = [&](sp::Engine& e, int64_t frame) {
        for (Rest& rest : rests) {
            if (frame != int64_t(std::lround(rest.seconds * 60))) continue;
            sp::DrawList list;
            sp::BuildDrawList(e, list);
            rest.gap = Gaps(r, list);
            if (sp::Camera* cam = e.mainCamera()) {
                rest.cameraX = cam->transform().position().x;
                rest.cameraY = cam->transform().position().y;
            }
        }
    };
    headless::Run(o);
    return rests;
}

} // namespace

namespace {
/// Every listed scene from `first` on, at each of `seconds`: covered, and no
/// picture drawn from a page its scene does not hold resident.
void CheckEveryListedScene(int first, const std::vector<double>& seconds, bool fromTile) {
    sp::gl::OffscreenRenderer r;
    std::string err;
    if (!r.Open(kCheckWidth, kCheckHeight, SORTPLAY_ATLAS_DIR, &err))
        GTEST_SKIP() << "no GL context: " << err;
    sp::SceneLibrary library(SORTPLAY_SOURCE_ROOT);
    library.LoadIndex();
    ASSERT_GT(library.sceneCount(), 1);
    for (int scene = first; scene < 64; ++scene) {
        if (!library.HasScene(scene)) continue;
        SCOPED_TRACE("scene " + std::to_string(scene) + " " + library.SceneName(scene) +
                     (fromTile ? " from its tile" : ""));
        const int onDemand = r.renderer().onDemandPages();
        for (const Rest& rest : CheckScene(r, scene, "", seconds, fromTile))
            EXPECT_EQ(rest.gap, "") << "at " << rest.seconds << " s, camera at " << rest.cameraX << ","
                                    << rest.cameraY;
        EXPECT_EQ(r.renderer().onDemandPages(), onDemand) << "a picture of a page not resident in the scene";
    }
}
} // namespace

TEST(BackdropCoverage, EveryListedSceneCoversTheWholeBleedArea) {
    // Once the camera has settled on the scene's own target.
    CheckEveryListedScene(0, {3.0}, false);
}

// Opened the way a child opens it (the start scene, the arrow, its tile), each
// game scene covers the view with its own pictures from its first frame on:
// none of the start scene's tiles or buttons shows, and no picture needs a page
// of the start scene that is not resident in a game.
TEST(BackdropCoverage, EveryGameSceneOpenedFromItsTileCoversTheViewWithItsOwnPictures) {
    CheckEveryListedScene(1, {0.0, 3.0}, true);
}

TEST(BackdropCoverage, TheStartSceneIsCoveredWhereTheCameraMovesToo) {
    sp::gl::OffscreenRenderer r;
    std::string err;
    if (!r.Open(kCheckWidth, kCheckHeight, SORTPLAY_ATLAS_DIR, &err))
        GTEST_SKIP() << "no GL context: " << err;
    // The start screen, then the tiles after a tap on the arrow button.
    const auto rests = CheckScene(r, 0, "2.0 tap 960 927\n", {1.9, 6.0});
    for (const Rest& rest : rests)
        EXPECT_EQ(rest.gap, "") << "at " << rest.seconds << " s, camera at " << rest.cameraX << ","
                                << rest.cameraY;
    EXPECT_LT(rests[1].cameraY, rests[0].cameraY - 60)
        << "the arrow tap did not move the camera to the tiles";
}

/// The check itself finds a gap: a backdrop only the size of the safe area fails it.
TEST(BackdropCoverage, ABackdropOnlyTheSizeOfTheSafeAreaFails) {
    sp::gl::OffscreenRenderer r;
    std::string err;
    if (!r.Open(kCheckWidth, kCheckHeight, SORTPLAY_ATLAS_DIR, &err))
        GTEST_SKIP() << "no GL context: " << err;
    sp::DrawList list;
    sp::DrawQuad q;
    q.corner[0] = {0, kLogicalHeight}, q.corner[1] = {kLogicalWidth, kLogicalHeight};
    q.corner[2] = {kLogicalWidth, 0}, q.corner[3] = {0, 0};
    list.quads = {q};
    const int margin = int(kBleedWidth * kBleedHeight - kLogicalWidth * kLogicalHeight);
    EXPECT_EQ(Gaps(r, list),
              std::to_string(margin) + " logical pixels uncovered within x -300..2220, y -180..1260");
}
