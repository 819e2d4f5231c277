// Scene 1 (colours into baskets) as authored: the way home, and the rules
// every game scene is made to for small hands.
#include "harness.h"
#include "platform/core/library.h"

using testing_support::Harness;
using testing_support::ProjectRoot;

namespace {

struct ColourBaskets : Harness {
    ColourBaskets() : Harness(ProjectRoot()) {
        engine->library().LoadIndex();
        Load(1);
        Run(2.5); // the three slots are dealt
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
    EXPECT_TRUE(s.Has(R"("ev":"clouds","value":true)"));
}
