// The registry's accessor and lambda forms: numbered fields registered in a
// loop load from scene data into array entries, and operations and routines
// given as lambdas (with and without an argument) are called by name.
#include "game/sorting/manager_pos.h"
#include "harness.h"

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {
struct RegistryToy : sp::Component {
    std::array<int, 3> counts{};
    int last = 0;
    bool routineRan = false;
};
// The static is filled by a lambda called on the spot, so the type is registered once, on the
// first call, and later calls return the same descriptor.
const sp::TypeDesc& ToyType() {
    static const sp::TypeDesc* d = [] {
        auto b = sp::Registry::Get().Add<RegistryToy>("RegistryToy");
        for (int n = 1; n <= 3; ++n) {
            // n is captured by value: the lambda is called long after the loop has ended. Names
            // count from 1 and entries from 0, so "Count2" raises counts[1].
            b.Op("Count" + std::to_string(n), [n](RegistryToy& t) {
                 ++t.counts[size_t(n - 1)];
             }).Routine("Mark" + std::to_string(n), [](RegistryToy& t) -> sp::Routine {
                t.routineRan = true;
                // The co_return makes the lambda a coroutine, though it waits for nothing.
                co_return;
            });
        }
        b.Op("Take", [](RegistryToy& t, int v) { t.last = v; });
        return sp::Registry::Get().Find("RegistryToy");
    }();
    return *d;
}
} // namespace

TEST(Registry, NumberedFieldsRegisteredInALoopLoadIntoTheirArrayEntries) {
    Harness h(FixtureRoot("slot"));
    h.Load(1);
    auto* m = game::ManagerPos::MyInstance();
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(m->pos[size_t(n - 1)]) << n;
        EXPECT_EQ(m->pos[size_t(n - 1)]->name, "POS" + std::to_string(n));
        ASSERT_TRUE(m->posAnim[size_t(n - 1)]) << n;
        // The animation must sit on the same object as the position with its number, so entries
        // filled in the wrong order would fail here.
        EXPECT_EQ(&m->posAnim[size_t(n - 1)]->gameObject(), m->pos[size_t(n - 1)].get());
    }
}

TEST(Registry, LambdaOperationsAndRoutinesAreCalledByName) {
    Harness h(FixtureRoot("slot"));
    h.Load(1);
    sp::SceneObject* o = h.engine->CreateObject("Toy");
    // The cast holds because the descriptor passed in is the one registered for RegistryToy.
    auto* toy = static_cast<RegistryToy*>(o->AddComponentOfType(ToyType()));
    EXPECT_TRUE(h.engine->CallOperation(*toy, "Count2"));
    EXPECT_TRUE(h.engine->CallOperation(*toy, "Count2"));
    EXPECT_TRUE(h.engine->CallOperation(*toy, "Count3"));
    EXPECT_EQ(toy->counts, (std::array<int, 3>{0, 2, 1}));
    EXPECT_TRUE(h.engine->CallOperation(*toy, "Take", 7));
    EXPECT_EQ(toy->last, 7);
    EXPECT_TRUE(h.engine->CallOperation(*toy, "Take", 2.0f)) << "a float argument reaches an int operation";
    EXPECT_EQ(toy->last, 2);
    // The loop registered Count1 to Count3 only; an unknown name is answered with false.
    EXPECT_FALSE(h.engine->CallOperation(*toy, "Count4"));
    EXPECT_EQ(ToyType().opArgs.at("Take"), sp::OpArgKind::Int);
    EXPECT_EQ(ToyType().opArgs.at("Count1"), sp::OpArgKind::None);
    EXPECT_TRUE(toy->StartRoutineByName("Mark3"));
    // No tick has run since the start, so the routine's first step was taken inside
    // StartRoutineByName.
    EXPECT_TRUE(toy->routineRan);
}
