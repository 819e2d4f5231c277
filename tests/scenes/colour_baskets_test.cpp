// Scene 1 (colours into baskets) as authored: the way home, and the rules
// every game scene is made to for small hands.
#include "game/sorting/sorting_pictures.h"
#include "harness.h"
#include "platform/core/library.h"
#include "platform/render/sprite.h"

#include <algorithm>

using testing_support::Harness;
using testing_support::ProjectRoot;

namespace {

struct ColourBaskets : Harness {
    ColourBaskets() : Harness(ProjectRoot()) {
        engine->library().LoadIndex();
        Load(0); // as a child comes: the start scene's camera lives on into the game
        Run(0.5);
        Load(1);
        Run(2.5); // the three slots are dealt
    }
    /// A world rectangle on the screen, in logical pixels (y down).
    sp::Rect OnScreen(sp::Rect w) const {
        sp::Vec2 a = ScreenOf(sp::Vec3{w.x0, w.y1, 0}), b = ScreenOf(sp::Vec3{w.x1, w.y0, 0});
        return {a.x, a.y, b.x, b.y};
    }
    sp::SceneObject* ItemIn(const std::string& slot) {
        for (sp::SceneObject* c : engine->Find(slot)->children())
            if (!c->destroyed() && c->GetComponent<game::FingersTouchPos>()) return c;
        return nullptr;
    }
    void Tap(sp::Vec2 at) {
        Tick(Finger(sp::FingerEvent::Down, at));
        Tick(Finger(sp::FingerEvent::Up, at));
    }
};

} // namespace

TEST(ColourBaskets, TheHomeControlInTheTopCornerReturnsToTheStartScene) {
    ColourBaskets s;
    sp::SceneObject* home = s.engine->Find("HomeButton");
    ASSERT_NE(home, nullptr);
    sp::Vec2 at = s.ScreenOf(*home);
    EXPECT_LT(at.x, 300);
    EXPECT_LT(at.y, 300);
    s.Tap(at);
    s.Tick();
    EXPECT_EQ(s.engine->activeSceneIndex(), 0);
    EXPECT_EQ(s.engine->mainCamera()->orthographicSize, 60.0f);
    EXPECT_TRUE(s.Traced("clouds", {{"value", true}}));
}

TEST(ColourBaskets, TheSystemsBackDoesWhatTheHomeControlDoes) {
    ColourBaskets s;
    sp::InputFrame back;
    back.keys.push_back("back");
    s.Tick(back);
    s.Tick();
    EXPECT_EQ(s.engine->activeSceneIndex(), 0);
    EXPECT_TRUE(s.Traced("clouds", {{"value", true}}));
    // In the start scene Back is the shell's (the page leaves): the game does nothing with it.
    s.Run(1);
    s.Tick(back);
    s.Run(0.5);
    EXPECT_EQ(s.engine->activeSceneIndex(), 0);
}

// 2 mm on a 6.1-inch phone in landscape (1080 logical rows over 64.6 mm).
constexpr float kTwoMm = 2 * 1080.0f / 64.6f;

TEST(ColourBaskets, PicturesAreBigAndTheirGrabAreasCoverTheRingWithoutOverlapping) {
    ColourBaskets s;
    // The camera that came from the start scene shows this scene at its own scale, and the
    // start scene at its own again after.
    EXPECT_EQ(s.engine->mainCamera()->orthographicSize, 36.0f);
    std::vector<sp::Rect> grabs;
    for (const char* slot : {"POS1", "POS2", "POS3"}) {
        sp::SceneObject* item = s.ItemIn(slot);
        ASSERT_NE(item, nullptr) << slot;
        sp::Rect picture = s.OnScreen(*item->GetComponent<sp::SpriteRenderer>()->WorldBounds());
        sp::Rect ring = s.OnScreen(*s.engine->Find(slot)->GetComponent<sp::SpriteRenderer>()->WorldBounds());
        sp::Rect grab = s.OnScreen(*item->GetComponent<sp::BoxCollider2D>()->WorldBounds());
        EXPECT_GE(std::min(picture.x1 - picture.x0, picture.y1 - picture.y0), 200.0f) << slot;
        EXPECT_LE(grab.x0, ring.x0 - 0.9f * kTwoMm) << slot;
        EXPECT_GE(grab.x1, ring.x1 + 0.9f * kTwoMm) << slot;
        EXPECT_LE(grab.y0, ring.y0 - 0.9f * kTwoMm) << slot;
        EXPECT_GE(grab.y1, ring.y1 + 0.9f * kTwoMm) << slot;
        for (const sp::Rect& other : grabs)
            EXPECT_TRUE(grab.x0 > other.x1 || grab.x1 < other.x0 || grab.y0 > other.y1 || grab.y1 < other.y0)
                << slot << " overlaps a neighbour";
        grabs.push_back(grab);
    }
}

TEST(ColourBaskets, AReleaseOverTheBasketCountsAndOneBesideItDoesNot) {
    // Offsets of the picture's centre from the basket's centre in logical pixels;
    // the basket is drawn 396 x 225 (rim 386 wide, opening on top).
    struct Case {
        const char* where;
        sp::Vec2 offset;
        bool counts;
    } cases[] = {
        {"the middle", {0, 0}, true},
        {"the left end of the rim", {-190, -50}, true},
        {"the right end of the rim", {190, -50}, true},
        {"the back of the opening", {-150, -100}, true},
        {"a bottom corner", {140, 115}, true},
        {"beside it on the left", {-280, 0}, false},
        {"beside it on the right", {280, 0}, false},
        {"well above it", {0, -280}, false},
        {"below it", {0, 225}, false},
    };
    for (const Case& c : cases) {
        ColourBaskets s;
        sp::SceneObject* item = s.ItemIn("POS2");
        int n = item->GetComponent<game::FingersTouchPos>()->DropNR();
        sp::Vec2 basket =
            s.ScreenOf(*s.engine->FindWithTag(n == 1 ? "DropPoint" : "DropPoint" + std::to_string(n)));
        s.Drag(s.ScreenOf(*item), basket + c.offset);
        EXPECT_EQ(s.Traced("sound", {{"call", "PlayOneShotSound"}, {"nr", 0}}), c.counts) << c.where;
        EXPECT_EQ(s.Traced("sound", {{"call", "PlayOneShotSound"}, {"nr", 1}}), !c.counts) << c.where;
    }
}

TEST(ColourBaskets, ADragMayPassThroughTheMarginsOfAWideOrTallScreen) {
    // On 4:3 the view shows 180 logical rows above and below the safe area, on
    // 21:9 300 columns left and right: touches there are logical positions
    // outside 0..1920 x 0..1080 and carry a drag like any other.
    const sp::Vec2 detours[] = {{0, -150}, {0, 1230}, {-250, 0}, {2170, 0}};
    for (sp::Vec2 detour : detours) {
        ColourBaskets s;
        sp::SceneObject* item = s.ItemIn("POS2");
        int n = item->GetComponent<game::FingersTouchPos>()->DropNR();
        const sp::Vec2 from = s.ScreenOf(*item);
        const sp::Vec2 basket =
            s.ScreenOf(*s.engine->FindWithTag(n == 1 ? "DropPoint" : "DropPoint" + std::to_string(n)));
        const sp::Vec2 margin{detour.x != 0 ? detour.x : from.x, detour.y != 0 ? detour.y : from.y};
        s.Tick(Harness::Finger(sp::FingerEvent::Down, from));
        for (sp::Vec2 p : {from + sp::Vec2{0, 40}, margin, sp::Vec2{basket.x, margin.y}, basket})
            s.Tick(Harness::Finger(sp::FingerEvent::Move, p));
        const sp::Vec2 grabbedAt = s.ScreenOf(*item);
        EXPECT_NEAR(grabbedAt.x, basket.x, 1)
            << detour.x << "," << detour.y; // followed the finger all the way
        EXPECT_NEAR(grabbedAt.y, basket.y, 1) << detour.x << "," << detour.y;
        s.Tick(Harness::Finger(sp::FingerEvent::Up, basket));
        EXPECT_TRUE(s.Traced("sound", {{"call", "PlayOneShotSound"}, {"nr", 0}}))
            << detour.x << "," << detour.y;
    }
}

TEST(GameScenes, BackInEveryGameSceneReturnsToTheStartScene) {
    Harness h(ProjectRoot());
    int games = 0;
    for (int n : testing_support::GameScenes()) {
        ++games;
        h.Load(0);
        h.Run(0.5);
        h.Load(n);
        h.Run(1.5);
        sp::InputFrame back;
        back.keys.push_back("back");
        h.Tick(back);
        h.Run(0.1);
        EXPECT_EQ(h.engine->activeSceneIndex(), 0)
            << "scene " << n
            << " did not take Back: give its home control \"onBack\": true (README, Scene data)";
    }
    EXPECT_GT(games, 0);
}
