// Golden pictures of the game scenes: the frame a child sees at fixed times of
// a seeded run of a scene opened from its tile in the start scene, drawn by
// the real renderer offscreen (times count from the game's first frame). Regenerate with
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
    int width = 960, height = 540;
};

/// The margin beyond the 16:9 safe area (rows above it on 4:3, columns left of
/// it on 21:9) holds more than one colour: it is world, not a bar.
bool MarginIsUniform(const std::vector<uint8_t>& rgba, int width, int height) {
    const bool tall = width * 9 < height * 16;
    const int marginRows = tall ? (height - width * 9 / 16) / 2 : height;
    const int marginColumns = tall ? width : (width - height * 16 / 9) / 2;
    if (marginRows < 2 || marginColumns < 2) return false; // 16:9: no margin
    for (int y = 0; y < marginRows; ++y)
        for (int x = 0; x < marginColumns; ++x)
            for (int c = 0; c < 3; ++c)
                if (rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)] != rgba[size_t(c)])
                    return false;
    return true;
}

struct GoldenRun {
    const char* what;
    bool autoplay;
    const char* input;
    std::vector<Shot> shots;
    int scene = 1;
};

/// Runs each seeded run and compares its frames with the golden pictures.
void CheckGoldenRuns(const std::vector<GoldenRun>& runs) {
    sp::gl::OffscreenRenderer r;
    std::string err;
    if (!r.Open(960, 540, SORTPLAY_ATLAS_DIR, &err)) GTEST_SKIP() << "no GL context: " << err;
    const bool update = std::getenv("SORTPLAY_UPDATE_GOLDEN") != nullptr;
    for (const GoldenRun& run : runs) {
        headless::RunOptions o;
        o.root = SORTPLAY_SOURCE_ROOT;
        o.scene = run.scene;
        o.seed = 1;
        o.seconds = run.shots.back().seconds + 0.1;
        o.autoplay = run.autoplay;
        o.inputText = run.input;
        o.fromTile = true; // the way a child comes: the start scene, the arrow, the tile
        std::vector<std::vector<uint8_t>> frames(run.shots.size());
        o.afterTick = [&](sp::Engine& e, int64_t frame) {
            for (size_t i = 0; i < run.shots.size(); ++i)
                if (frame == int64_t(run.shots[i].seconds * 60 + 0.5)) {
                    sp::DrawList list;
                    sp::BuildDrawList(e, list);
                    std::string sizeError;
                    if (r.Resize(run.shots[i].width, run.shots[i].height, &sizeError))
                        r.Render(list, frames[i]);
                }
        };
        headless::Run(o);
        for (size_t i = 0; i < run.shots.size(); ++i) {
            const Shot& shot = run.shots[i];
            std::string path = std::string(SORTPLAY_RENDER_TEST_DATA) + "/" + shot.file;
            ASSERT_EQ(frames[i].size(), size_t(shot.width * shot.height * 4)) << run.what << " " << shot.file;
            EXPECT_FALSE(MarginIsUniform(frames[i], shot.width, shot.height))
                << shot.file << ": the margin around the safe area is one flat colour";
            EXPECT_EQ(sp::test::CompareWithGolden(path, shot.width, shot.height, frames[i], update), "");
        }
    }
}

} // namespace

// The frames a child sees: dealt slots, a cheer, a head shake after a wrong
// drop, and the completion window with confetti (all seeded).
TEST(SlotGolden, FramesMatchTheGoldenPictures) {
    CheckGoldenRuns({
        {"no input",
         false,
         "",
         {{0.5, "slot_0.5s.png"},
          {2.5, "slot_2.5s.png"},
          {2.5, "slot_4x3.png", 640, 480},
          {2.5, "slot_21x9.png", 840, 360}}},
        {"autoplay", true, "", {{1.55, "slot_cheer.png"}, {9.0, "slot_complete.png"}}},
        {"wrong drop", false, "2.2 drag 402 342 1500 900 0.3\n", {{2.8, "slot_head_shake.png"}}},
    });
}

// The shape puzzle mid-game: shapes parked and placed, one in the air.
TEST(ShapePuzzleGolden, MidGameFrameMatchesTheGoldenPicture) {
    CheckGoldenRuns({{"autoplay", true, "", {{3.6, "shapes_mid.png"}}, 8}});
}

// Scenes 2, 4 and 5 mid-game under autoplay: homes filling with their
// animals, vehicles lined up on road, water and sky, a fed animal munching.
TEST(SortingScenesGolden, MidGameFramesMatchTheGoldenPictures) {
    CheckGoldenRuns({
        {"animal homes", true, "", {{4.3, "animal_homes_mid.png"}}, 2},
        {"road, water, sky", true, "", {{4.0, "road_water_sky_mid.png"}}, 4},
        {"feeding", true, "", {{3.4, "feeding_mid.png"}}, 5},
    });
}

// Scenes 3 and 6: a picture dealt in its three sizes, and mid-game under
// autoplay the first pictures shown in all three boxes or barns with a sparkle
// over the container that just took one; the farmyard also on a 4:3 tablet.
TEST(SizeScenesGolden, DealtAndMidGameFramesMatchTheGoldenPictures) {
    CheckGoldenRuns({
        {"toy boxes dealt", false, "", {{2.5, "toy_boxes_dealt.png"}}, 3},
        {"toy boxes", true, "", {{7.8, "toy_boxes_mid.png"}}, 3},
        {"farmyard dealt", false, "", {{2.5, "farmyard_dealt.png"}}, 6},
        {"farmyard", true, "", {{7.8, "farmyard_4x3.png", 640, 480}}, 6},
    });
}

// Scenes 9 and 10 mid-game under autoplay: clothes hanging on their lines,
// toys back on their shelves, an item on its way.
TEST(CanvasScenesGolden, MidGameFramesMatchTheGoldenPictures) {
    CheckGoldenRuns({
        {"clothes lines", true, "", {{4.0, "clothes_lines_mid.png"}}, 9},
        {"toy shelves", true, "", {{2.2, "toy_shelves_mid.png"}}, 10},
    });
}

// Scenes 11 and 12 mid-game under autoplay: balls of three sizes in their
// crates with the crates' stars on; the parade's second row of animals come
// into view as the train rides on, on a 4:3 tablet.
TEST(CanvasScenesGolden, BallCratesAndParadeMidGameMatchTheGoldenPictures) {
    CheckGoldenRuns({
        {"ball crates", true, "", {{6.0, "ball_crates_mid.png"}}, 11},
        {"animal parade", true, "", {{5.0, "animal_parade_4x3.png", 640, 480}}, 12},
    });
}
