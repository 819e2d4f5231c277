// Golden pictures of the slot game: the frame a child sees at fixed times of a
// seeded run, drawn by the real renderer offscreen. Regenerate with
// SORTPLAY_UPDATE_GOLDEN=1 after an intended change, and look at the files.
#include "app/headless/runner.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/offscreen.h"
#include "test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

struct Shot {
    double seconds;
    const char* file;
};

} // namespace

TEST(SlotGolden, FramesMatchTheGoldenPictures) {
    sp::gl::OffscreenRenderer r;
    std::string err;
    if (!r.Open(960, 540, SORTPLAY_ATLAS_DIR, &err)) GTEST_SKIP() << "no GL context: " << err;
    const Shot shots[] = {{0.5, "slot_0.5s.png"}, {2.5, "slot_2.5s.png"}};
    headless::RunOptions o;
    o.root = SORTPLAY_SOURCE_ROOT;
    o.scene = 1;
    o.seed = 1;
    o.seconds = 2.6;
    std::vector<std::vector<uint8_t>> frames(2);
    o.afterTick = [&](sp::Engine& e, int64_t frame) {
        for (int i = 0; i < 2; ++i)
            if (frame == int64_t(shots[i].seconds * 60 + 0.5)) {
                sp::DrawList list;
                sp::BuildDrawList(e, list);
                r.Render(list, frames[size_t(i)]);
            }
    };
    ASSERT_EQ(headless::Run(o).exitCode, 0);
    const bool update = std::getenv("SORTPLAY_UPDATE_GOLDEN") != nullptr;
    for (int i = 0; i < 2; ++i) {
        std::string path = std::string(SORTPLAY_RENDER_TEST_DATA) + "/" + shots[i].file;
        ASSERT_EQ(frames[size_t(i)].size(), size_t(960 * 540 * 4));
        if (update) ASSERT_TRUE(sp::gl::WritePng(path, 960, 540, frames[size_t(i)], &err)) << err;
        int w = 0, h = 0;
        std::vector<uint8_t> golden;
        ASSERT_TRUE(sp::test::ReadPng(path, w, h, golden)) << path;
        ASSERT_EQ(w, 960);
        ASSERT_EQ(h, 540);
        int worst = 0;
        size_t off = 0;
        for (size_t k = 0; k < golden.size(); ++k) {
            int d = std::abs(int(golden[k]) - int(frames[size_t(i)][k]));
            if (d > 2) ++off;
            worst = std::max(worst, d);
        }
        EXPECT_EQ(off, 0u) << shots[i].file << ": " << off << " channels differ by more than 2 (worst "
                           << worst << "); write the new frame with SORTPLAY_UPDATE_GOLDEN=1 and look at it";
    }
}
