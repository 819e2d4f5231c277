// Single-instance lookups, the pool shuffle and the multi-touch switch.
#include "game/navigation/start_scene.h"
#include "game/shared/drop_point.h"
#include "game/sorting/manager_pos.h"
#include "harness.h"

#include <map>

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {
// Returns the names in the order the pool holds them after shuffling n objects created as "a",
// "b", "c" and so on, so position i held letter i before the shuffle. The letters run out past n =
// 26. The order drawn depends on the seed the harness was built with.
std::vector<std::string> Shuffled(Harness& h, int n) {
    std::vector<sp::SceneObject*> made;
    for (int i = 0; i < n; ++i) {
        auto* o = h.engine->CreateObject(std::string(1, char('a' + i)));
        o->tag = "PopUpObjects";
    }
    auto* pool = h.engine->CreateObject("Pool")->AddComponent<game::RandomItemInstatiater>();
    pool->ArrayRandomize();
    std::vector<std::string> out;
    for (auto& r : pool->popUpObjects)
        out.push_back(r->name);
    return out;
}
} // namespace

// The shuffle has to move the items in one single cycle, so with two or more items none keeps its
// place. This is stricter than an even shuffle, which may leave items where they were.
TEST(Pool, ShuffleIsARandomCycle) {
    using V = std::vector<std::string>;
    {
        Harness h(FixtureRoot("slot"));
        EXPECT_EQ(Shuffled(h, 1), V{"a"});
    }
    // Two items have just one cycle, the swap, so the seed must make no difference.
    for (uint32_t seed = 1; seed < 20; ++seed) {
        Harness h(FixtureRoot("slot"), seed);
        EXPECT_EQ(Shuffled(h, 2), (V{"b", "a"}));
    }
    // Three items have six orders but only two full cycles, "b c a" and "c a b"; an order such as
    // "b a c" leaves c in place and would make a third key. Over 2000 seeds each cycle is expected
    // 1000 times with a standard deviation of about 22, so 120 leaves wide room for chance.
    std::map<V, int> seen;
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
        Harness h(FixtureRoot("slot"), seed);
        seen[Shuffled(h, 3)]++;
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[(V{"b", "c", "a"})], 1000, 120);
    EXPECT_NEAR(seen[(V{"c", "a", "b"})], 1000, 120);
    // For nine items only the lack of fixed points is checked; a cycle of four beside one of five
    // would pass here too.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        Harness h(FixtureRoot("slot"), seed);
        V v = Shuffled(h, 9);
        for (int i = 0; i < 9; ++i)
            EXPECT_NE(v[size_t(i)], std::string(1, char('a' + i))) << "fixed point, seed " << seed;
    }
}

TEST(Singelton, InstanceMakesAnObjectNamedAfterTheClassOnce) {
    Harness h(FixtureRoot("slot"));
    h.Load(1);
    auto* a = game::CameraTargetDontDestroy::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject().name, "CameraTargetDontDestroy");
    EXPECT_EQ(game::CameraTargetDontDestroy::Instance(), a);
    EXPECT_EQ(h.engine->FindObjectsOfType<game::CameraTargetDontDestroy>().size(), 1u);
}

TEST(Singelton, ReloadingTheStartSceneKeepsExactlyOnePersistentInstance) {
    Harness h(FixtureRoot("slot"));
    h.Load(0);
    auto* first = game::CameraTargetDontDestroy::Instance();
    // The flag marks this very instance: it is read back after the reloads to show that its state
    // lived through them.
    first->StartSceneClouds(true);
    for (int i = 0; i < 3; ++i) {
        // Rounds 0 and 2 return from scene 1, while round 1 loads scene 0 on top of itself.
        h.engine->LoadScene(i % 2 == 0 ? 1 : 0);
        h.Tick();
        h.engine->LoadScene(0);
        h.Tick();
        h.Tick();
        EXPECT_EQ(h.engine->FindObjectsOfType<game::CameraTargetDontDestroy>().size(), 1u);
        EXPECT_EQ(game::CameraTargetDontDestroy::Instance(), first);
    }
    EXPECT_TRUE(first->StartSceneClouds());
    EXPECT_TRUE(first->gameObject().persistent());
}

TEST(MyInstance, FindsTheNewScenesComponentAfterALoadAndNeverCreatesOne) {
    Harness h(FixtureRoot("slot"));
    h.Load(0);
    EXPECT_EQ(game::ManagerPos::MyInstance(), nullptr);
    h.Load(1);
    auto* first = game::ManagerPos::MyInstance();
    ASSERT_NE(first, nullptr);
    // The reference is taken before the reload because the raw pointer must not be followed
    // afterwards. The new controller is not compared with the old address either, since memory can
    // be reused.
    sp::Ref<game::ManagerPos> old = first->ref<game::ManagerPos>();
    h.Load(1);
    EXPECT_FALSE(old) << "the old scene's controller reads as destroyed";
    auto* second = game::ManagerPos::MyInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, h.engine->FindObjectOfType<game::ManagerPos>());
}

TEST(MultiTouch, TheFirstGameSceneTurnsItOffForGood) {
    Harness h(FixtureRoot("slot"));
    h.Load(0);
    EXPECT_TRUE(h.engine->input().multiTouchEnabled);
    h.Load(1);
    EXPECT_FALSE(h.engine->input().multiTouchEnabled);
    h.Load(0);
    EXPECT_FALSE(h.engine->input().multiTouchEnabled);
    // A second finger is not tracked while the first is down.
    sp::InputFrame f;
    // Both fingers go down in the same frame, and just one may be counted.
    f.fingers = {{sp::FingerEvent::Down, 0, {100, 100}}, {sp::FingerEvent::Down, 1, {300, 300}}};
    h.Tick(f);
    EXPECT_EQ(h.engine->input().touchCount(), 1);
}

TEST(MyInstance, AComponentOfAnotherLiveEngineIsNotTheInstance) {
    // Tools and benchmarks may keep one engine alive while another runs.
    Harness first(FixtureRoot("slot"));
    first.Load(1);
    auto* old = game::ManagerPos::MyInstance();
    auto* oldRig = game::CameraTargetDontDestroy::Instance();
    Harness second(FixtureRoot("slot"));
    second.Load(1);
    EXPECT_NE(game::ManagerPos::MyInstance(), old);
    // Both engines are alive here, so the lookup is checked against the object found in the second
    // engine itself, not merely for differing from the first.
    EXPECT_EQ(&game::ManagerPos::MyInstance()->gameObject(), second.engine->Find("GameManager"));
    EXPECT_NE(game::CameraTargetDontDestroy::Instance(), oldRig);
    second.Run(2.5);
    EXPECT_EQ(second.Lines("clone").size(), 3u) << "the second engine deals into its own slots";
}
