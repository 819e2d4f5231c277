// The system's Back in a game, as the browser shell reports it: the home
// control takes it; a game scene without one goes home six frames on all the
// same; in the start scene nothing happens. Each shell frame here is one
// tick, then the game's look at the Back, as in the page's frame loop.
#include "game/navigation/system_back.h"
#include "harness.h"

using testing_support::FixtureRoot;
using testing_support::Harness;
using testing_support::ProjectRoot;

namespace {

struct Case {
    const char* what;
    std::string root;
    int scene;
    int ticksUntilHome; ///< ticks after the report until the start scene runs; -1: it never leaves
};

TEST(SystemBack, TheHomeControlTakesItAndAGameSceneWithoutOneGoesHomeSixFramesOn) {
    const Case cases[] = {
        // Scene 1 as authored: its home control takes the key with the first tick.
        {"a game scene with a home control", ProjectRoot(), 1, 1},
        // A game scene with no home control: six frames to take it, then the start scene is asked for.
        {"a game scene without one", FixtureRoot("navigation"), 1, game::SystemBack::kFramesToTakeIt + 2},
        {"the start scene", FixtureRoot("navigation"), 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h(c.root);
        h.engine->library().LoadIndex();
        if (c.scene != 0) {
            ASSERT_TRUE(h.Load(0));
            h.Run(0.5);
        }
        ASSERT_TRUE(h.Load(c.scene));
        h.Run(2.5);
        game::SystemBack back;
        sp::InputFrame next;
        back.Report(*h.engine, next);
        EXPECT_EQ(next.keys, std::vector<std::string>{"back"});
        int ticks = 0;
        for (; ticks < 120 && h.engine->activeSceneIndex() == c.scene; ++ticks) {
            h.Tick(next);
            next = {};
            back.AfterFrame(*h.engine);
            // Until it is taken or sent home the Back is on its way (the page keeps its history entry away).
            if (h.engine->activeSceneIndex() == c.scene && ticks + 1 < game::SystemBack::kFramesToTakeIt) {
                EXPECT_EQ(back.pending(), c.scene != 0) << "after tick " << ticks + 1;
            }
        }
        if (c.ticksUntilHome < 0) {
            EXPECT_EQ(h.engine->activeSceneIndex(), c.scene);
        } else {
            EXPECT_EQ(h.engine->activeSceneIndex(), 0);
            EXPECT_EQ(ticks, c.ticksUntilHome);
        }
        EXPECT_FALSE(back.pending());
        EXPECT_TRUE(h.Errors().empty());
        // Once home, nothing more: the start scene stays.
        h.Run(1);
        back.AfterFrame(*h.engine);
        EXPECT_EQ(h.engine->activeSceneIndex(), c.ticksUntilHome >= 0 ? 0 : c.scene);
    }
}

} // namespace
