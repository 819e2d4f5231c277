// What scene data may set on the feedback components, letter for letter, and
// the operations it calls on them. Fields that code writes at run time (the
// hint's slot items and targets, the bar's sums, the confetti list, timers)
// must not be settable from a scene: a scene that sets one is refused.
#include "harness.h"

#include <set>

TEST(FeedbackAuthoredFields, ScenesSetExactlyTheseFieldsAndCallTheseOperations) {
    game::RegisterGame();
    struct Case {
        const char* type;
        std::set<std::string> fields;
        std::set<std::string> ops; ///< operations scene data calls (at least these)
    } cases[] = {
        {"AudioManager", {"sounds"}, {"PlaySound", "PlayOneShotSound", "StopPlaySound"}},
        {"AudioManagerStartScene", {"dontDestroy", "sounds"}, {"PlaySound", "PlayOneShotSound"}},
        {"Panda",
         {"animations", "happysounds", "othersounds"},
         {"PlayHappySound", "PlayOtherSound", "PlayTickle"}},
        {"PandaStartScene", {}, {}},
        {"XpBar", {"randItem", "barImage", "isDifferentSizes"}, {}},
        {"ConfettiScript", {"confettiPrefab", "colorArray"}, {}},
        {"DisableGo", {"maxTime"}, {}},
        {"ImageAnimator", {"frameArray"}, {}},
        {"PointerStarter", {"pos1", "pos2", "pos3", "pointerPrefab"}, {"CheckPositions"}},
        {"Pointer", {}, {"DestroyNow"}},
    };
    for (const Case& c : cases) {
        const sp::TypeDesc* d = sp::Registry::Get().Find(c.type);
        ASSERT_NE(d, nullptr) << c.type;
        std::set<std::string> fields;
        for (const sp::FieldSpec& f : d->fields)
            fields.insert(f.name);
        EXPECT_EQ(fields, c.fields) << c.type;
        for (const std::string& op : c.ops)
            EXPECT_TRUE(d->ops.count(op)) << c.type << "." << op;
    }
}
