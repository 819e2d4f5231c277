// Art per scene: each scene load makes the shared pages and that scene's
// resident and releases the pages only the previous scene used, counted by the
// renderer's own accounting; a page file that is missing or broken is one
// clear error naming it, and the running scene stays. Real scenes, the built
// atlas, a real GL context (Mesa, offscreen).
#include "app/headless/runner.h"
#include "game/register.h"
#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/offscreen.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

/// What the renderer should hold while `scene` runs, from the atlas table:
/// RGBA, one level each (a page gets its mipmaps only once a picture on it is
/// drawn well below its size). `carriedMipmaps` gets what the pages `scene`
/// shares with `previous` may hold more: their chains, a third, if built.
sp::gl::Renderer::Residency Expected(const sp::gl::Atlas& table, int scene, int previous = -100,
                                     size_t* carriedMipmaps = nullptr) {
    sp::gl::Renderer::Residency r;
    for (const auto& page : table.pages())
        if (sp::gl::PageNeeded(page.scene, scene)) {
            ++r.pages;
            const size_t base = size_t(page.width) * size_t(page.height) * 4;
            r.bytes += base;
            if (carriedMipmaps && sp::gl::PageNeeded(page.scene, previous)) *carriedMipmaps += base / 3;
        }
    return r;
}

class ScenePagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string err;
        if (!shot_.Open(64, 36, "", &err)) GTEST_SKIP() << "no GL context: " << err;
        ASSERT_TRUE(table_.Load(SORTPLAY_ATLAS_DIR, &err, -1)) << err;
    }
    /// The renderer with the shared pages and scene `first`'s, as the shells start.
    void UseAtlas(const std::string& dir, int first) {
        sp::gl::Atlas atlas;
        std::string err;
        ASSERT_TRUE(atlas.Load(dir, &err, first)) << err;
        ASSERT_TRUE(shot_.renderer().UseAtlas(std::move(atlas), &err)) << err;
    }
    sp::gl::OffscreenRenderer shot_;
    sp::gl::Atlas table_; // the built atlas's table (shared pages decoded only)
};

TEST_F(ScenePagesTest, EachSceneLoadHoldsTheSharedPagesAndOnlyItsOwn) {
    std::set<int> sceneSets;
    for (const auto& page : table_.pages())
        if (page.scene >= 0) sceneSets.insert(page.scene);
    ASSERT_TRUE(sceneSets.count(0) && sceneSets.count(1))
        << "scenes 0 and 1 should each have pages of their own";

    UseAtlas(SORTPLAY_ATLAS_DIR, 0);
    sp::gl::Renderer& renderer = shot_.renderer();
    std::vector<std::string> log;
    renderer.SetLog([&](const std::string& line) { log.push_back(line); });
    // Start, the slot game played to its end, and back to the start scene: at
    // every scene the renderer holds exactly that scene's set, and every frame
    // drawn on the way finds its pictures resident.
    headless::RunOptions o;
    o.root = SORTPLAY_SOURCE_ROOT;
    o.scene = 0;
    o.seconds = 60;
    o.inputText = "2.0 tap 960 927\n5.5 tap 195 342\n"; // the arrow, then the first tile
    o.autoplay = true;
    std::vector<std::pair<int, sp::gl::Renderer::Residency>> loads;
    o.beforeFirstScene = [&](sp::Engine& e) {
        e.prepareScene = [&](int index, std::string* why) {
            const bool ok = renderer.UseScene(index, why);
            loads.push_back({index, renderer.residency()});
            return ok;
        };
    };
    sp::DrawList list;
    std::vector<uint8_t> rgba;
    o.afterTick = [&](sp::Engine& e, int64_t frame) {
        if (frame % 10 != 0) return;
        sp::BuildDrawList(e, list);
        shot_.Render(list, rgba);
    };
    const headless::RunResult result = headless::Run(o);
    ASSERT_TRUE(result.completed) << result.message;
    ASSERT_EQ(loads.size(), 3u);
    const int order[] = {0, 1, 0};
    for (size_t k = 0; k < loads.size(); ++k) {
        SCOPED_TRACE("load " + std::to_string(k) + ": scene " + std::to_string(loads[k].first));
        EXPECT_EQ(loads[k].first, order[k]);
        // Drawn at 64 x 36, every page drawn got its mipmaps; those that stay
        // resident keep them, the pages that come with the scene have none yet.
        size_t carried = 0;
        const auto expected = Expected(table_, loads[k].first, k ? loads[k - 1].first : -100, &carried);
        EXPECT_EQ(loads[k].second.pages, expected.pages);
        EXPECT_GE(loads[k].second.bytes, expected.bytes);
        EXPECT_LE(loads[k].second.bytes, expected.bytes + carried);
    }
    EXPECT_EQ(renderer.onDemandPages(), 0) << (log.empty() ? "" : log.front());
}

// The browser starts with the start scene's "later" pages (its tiles) still
// on their way: its first view, on every aspect from 4:3 to 21:9, needs none
// of them; once the arrow brings the camera down the frames await them (the
// web shell holds such frames back), and once they arrive they are resident
// and nothing awaits any more.
TEST_F(ScenePagesTest, TheStartScenesTilesAreAwaitedOnlyOnceTheCameraComesToThem) {
    int laterPages = 0;
    size_t laterBytes = 0;
    for (const auto& page : table_.pages())
        if (page.later) {
            EXPECT_EQ(page.scene, 0) << page.file;
            ++laterPages;
            laterBytes += size_t(page.width) * size_t(page.height) * 4; // one level, as they come
        }
    ASSERT_GT(laterPages, 0) << "the start scene's tiles should come on later pages";

    sp::gl::Atlas atlas;
    std::string err;
    ASSERT_TRUE(atlas.Load(SORTPLAY_ATLAS_DIR, &err, 0, /*laterPagesAwaited=*/true)) << err;
    sp::gl::Renderer& renderer = shot_.renderer();
    ASSERT_TRUE(renderer.UseAtlas(std::move(atlas), &err)) << err;
    std::string error;
    ASSERT_TRUE(renderer.UseScene(0, &error)) << error; // the awaited pages are not asked for
    const auto before = renderer.residency();
    EXPECT_EQ(before.pages, Expected(table_, 0).pages - laterPages);

    const sp::gl::ScreenFit fits[] = {sp::gl::FitScreen(1024, 768), sp::gl::FitScreen(1920, 1080),
                                      sp::gl::FitScreen(2520, 1080)};
    headless::RunOptions o;
    o.root = SORTPLAY_SOURCE_ROOT;
    o.scene = 0;
    o.seconds = 6;
    o.inputText = "2.0 tap 960 927\n"; // the arrow
    sp::DrawList list;
    std::vector<uint8_t> rgba;
    int64_t firstAwaited = -1;
    bool awaitedBeforeTheTap = false, awaitedAtRest = false, awaitedAfter = true, arrived = false;
    constexpr int64_t kArrival = 300; // 5 s: the camera has come down to the tiles
    sp::gl::Renderer::Residency atArrival, afterArrival;
    o.afterTick = [&](sp::Engine& e, int64_t frame) {
        sp::BuildDrawList(e, list);
        if (frame == kArrival) {
            awaitedAtRest = renderer.Awaits(list, fits[1]);
            atArrival = renderer.residency();
            arrived = renderer.LaterPagesArrived(0, &error);
            afterArrival = renderer.residency();
            awaitedAfter = renderer.Awaits(list, fits[1]);
            shot_.Render(list, rgba);
        }
        for (const auto& fit : fits) {
            const bool awaits = renderer.Awaits(list, fit);
            if (awaits && frame < 120) awaitedBeforeTheTap = true;
            if (awaits && firstAwaited < 0) firstAwaited = frame;
        }
    };
    const headless::RunResult result = headless::Run(o);
    ASSERT_EQ(result.exitCode, 0) << result.message;
    EXPECT_FALSE(awaitedBeforeTheTap);
    EXPECT_GE(firstAwaited, 120) << "the tiles come into view after the arrow tap";
    EXPECT_TRUE(awaitedAtRest) << "the camera rests on the tiles";
    EXPECT_TRUE(arrived) << error;
    EXPECT_FALSE(awaitedAfter);
    EXPECT_EQ(renderer.residency().pages, before.pages + laterPages);
    EXPECT_EQ(afterArrival.pages, atArrival.pages + laterPages);
    EXPECT_EQ(afterArrival.bytes, atArrival.bytes + laterBytes);
    EXPECT_EQ(renderer.onDemandPages(), 0);
}

TEST_F(ScenePagesTest, PagesDecodedElsewhereAndStagedDrawTheFrameAnOnDemandLoadDraws) {
    // The browser reads the atlas table alone, the start scene's pages
    // decoded in its worker meanwhile; a frame whose pictures lie on a page
    // not resident (the start scene's buttons in a game, from a page its load
    // released) is held while the worker brings the page. PagesMissing names
    // what a draw would otherwise decode on demand; staged and uploaded, the
    // frame is the one the on-demand load gives, and nothing loads on demand.
    std::string err;
    ASSERT_TRUE(shot_.Resize(844, 390, &err)) << err;
    const sp::gl::ScreenFit fit = sp::gl::FitScreen(844, 390);
    game::RegisterGame();
    sp::Engine engine({SORTPLAY_SOURCE_ROOT, 1});
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(0, &error)) << error;
    engine.Tick();
    sp::DrawList list;
    sp::BuildDrawList(engine, list);

    const auto frame = [&](bool stage, std::vector<size_t>& missing, std::vector<uint8_t>& rgba) {
        sp::gl::Atlas atlas;
        ASSERT_TRUE(atlas.Load(SORTPLAY_ATLAS_DIR, &err, sp::gl::Atlas::kNoPages, /*laterPagesAwaited=*/true))
            << err;
        for (const auto& page : atlas.pages())
            EXPECT_TRUE(page.rgba.empty()) << page.file;
        sp::gl::Renderer& renderer = shot_.renderer();
        ASSERT_TRUE(renderer.UseAtlas(std::move(atlas), &err)) << err;
        EXPECT_EQ(renderer.residency().pages, 0);
        missing = renderer.PagesMissing(list, fit);
        if (stage) {
            for (size_t i : missing) {
                sp::gl::AtlasPage page = renderer.atlas().pages()[i];
                ASSERT_TRUE(page.Decode(&error)) << error;
                renderer.Stage(i, std::move(page.rgba));
            }
            while (!renderer.UploadSlice(64)) {
            }
            EXPECT_EQ(renderer.PagesMissing(list, fit), std::vector<size_t>());
        }
        const int before = renderer.onDemandPages();
        ASSERT_TRUE(shot_.Render(list, rgba));
        EXPECT_EQ(renderer.onDemandPages() - before, stage ? 0 : int(missing.size()));
    };
    std::vector<size_t> staged, onDemand;
    std::vector<uint8_t> stagedPicture, onDemandPicture;
    frame(true, staged, stagedPicture);
    frame(false, onDemand, onDemandPicture);
    EXPECT_EQ(staged, onDemand);
    // The shared page and the start scene's first-view pages; not its later (awaited) one.
    std::set<std::string> named;
    for (size_t i : staged) {
        EXPECT_TRUE(sp::gl::PageNeeded(table_.pages()[i].scene, 0)) << table_.pages()[i].file;
        EXPECT_FALSE(table_.pages()[i].later) << table_.pages()[i].file;
        named.insert(fs::path(table_.pages()[i].file).filename().string());
    }
    EXPECT_TRUE(named.count("atlas_shared_0.png") && named.count("atlas_scene_0_0.png")) << staged.size();
    EXPECT_TRUE(stagedPicture == onDemandPicture);
}

TEST_F(ScenePagesTest, AMissingOrBrokenPageIsOneErrorAndTheRunningSceneStays) {
    struct Case {
        const char* what;
        void (*spoil)(const fs::path& page);
        const char* says;
    };
    const Case cases[] = {
        {"missing", [](const fs::path& page) { fs::remove(page); }, "cannot open the atlas page"},
        {"not a PNG", [](const fs::path& page) { std::ofstream(page, std::ios::trunc) << "torn"; },
         "not a readable PNG"},
        {"cut short", [](const fs::path& page) { fs::resize_file(page, fs::file_size(page) / 2); },
         "not a readable PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = fs::path(sp::test::ScratchDir()) / (std::string("assets-") + c.what);
        fs::remove_all(dir);
        fs::copy(SORTPLAY_ATLAS_DIR, dir, fs::copy_options::recursive);
        fs::path spoilt;
        for (const auto& page : table_.pages())
            if (page.scene == 1) spoilt = dir / fs::path(page.file).filename();
        ASSERT_FALSE(spoilt.empty());
        c.spoil(spoilt);

        UseAtlas(dir.string(), 0);
        sp::gl::Renderer& renderer = shot_.renderer();
        game::RegisterGame();
        sp::Engine engine({SORTPLAY_SOURCE_ROOT, 1});
        engine.prepareScene = [&](int index, std::string* why) { return renderer.UseScene(index, why); };
        std::string error;
        ASSERT_TRUE(engine.LoadSceneNow(0, &error)) << error;
        engine.Tick();
        const auto before = renderer.residency();
        const size_t objects = engine.roots().size();

        EXPECT_FALSE(engine.LoadSceneNow(1, &error));
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_NE(error.find(spoilt.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(engine.activeSceneIndex(), 0);
        EXPECT_EQ(engine.roots().size(), objects);
        EXPECT_EQ(renderer.residency().pages, before.pages);
        EXPECT_EQ(renderer.residency().bytes, before.bytes);
        engine.Tick(); // and the start scene runs on
        EXPECT_EQ(engine.activeSceneIndex(), 0);
    }
}

} // namespace
