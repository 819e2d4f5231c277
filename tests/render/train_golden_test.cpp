// Golden picture of the train scene mid-game: a seeded autoplay run with some
// pictures already riding in their wagons, drawn by the real renderer
// offscreen. Regenerate with SORTPLAY_UPDATE_GOLDEN=1 after an intended
// change, and look at the file.
#include "app/headless/runner.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/offscreen.h"
#include "test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>

TEST(TrainGolden, MidGameMatchesTheGoldenPicture) {
    sp::gl::OffscreenRenderer r;
    std::string err;
    if (!r.Open(960, 540, SORTPLAY_ATLAS_DIR, &err)) GTEST_SKIP() << "no GL context: " << err;
    constexpr int64_t kShotFrame = 730; // at the third station: nine pictures loaded, three to go
    std::vector<uint8_t> frame;
    headless::RunOptions o;
    o.root = SORTPLAY_SOURCE_ROOT;
    o.scene = 7;
    o.seed = 2;
    o.seconds = 12.5;
    o.autoplay = true;
    o.fromTile = true; // the way a child comes: the start scene, the arrow, the tile
    o.afterTick = [&](sp::Engine& e, int64_t f) {
        if (f != kShotFrame) return;
        sp::DrawList list;
        sp::BuildDrawList(e, list);
        r.Render(list, frame);
    };
    headless::Run(o);
    ASSERT_EQ(frame.size(), size_t(960 * 540 * 4));
    const std::string path = std::string(SORTPLAY_RENDER_TEST_DATA) + "/train_midgame.png";
    EXPECT_EQ(
        sp::test::CompareWithGolden(path, 960, 540, frame, std::getenv("SORTPLAY_UPDATE_GOLDEN") != nullptr),
        "");
}
