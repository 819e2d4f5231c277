// Every drag handler of the family through the same cases, on the game's own
// scenes: a release just inside its tolerance box (both axes at once) sorts
// the item, one just outside on either axis sends it home; each with the
// handler's sound call and numbers, its panda reaction and its hint restart.
// Gesture handlers are the items the scene deals; a pointer twin takes the
// place of a dealt item (same slot, picture and container) and is dragged by
// the same finger, which drives touch 0 and the pointer alike.
#include "game/sorting/drag_family.h"
#include "game/sorting/manager_different_sizes.h"
#include "game/sorting/manager_multi.h"
#include "game/sorting/sorting_pictures.h"
#include "harness.h"
#include "platform/anim/animator.h"
#include "platform/core/autoplay.h"

#include <cmath>

using nlohmann::json;
using testing_support::Harness;
using testing_support::ProjectRoot;

namespace {

struct HandlerCase {
    const char* handler;             ///< the handler under test
    int scene;                       ///< the game scene it plays in
    const char* dealtAs;             ///< the gesture handler that scene deals (a twin takes its item's place)
    bool usingComputer;              ///< for a twin: the pointer path (else touch 0)
    sp::Vec2 (*tolerance)(Harness&); ///< per axis, world units
    const char* soundCall;           ///< "PlayOneShotSound" or "PlaySound"
    std::vector<int> correctSounds;
    bool headShake; ///< Panda.PlayNo on a wrong drop
    bool hint;      ///< restarts the hint: 5.5 s after a correct drop, 1 s after a wrong one
};

/// A fixed box of `tenths` / 10 world units per axis.
template <int tenths> sp::Vec2 Box(Harness&) {
    return {tenths / 10.0f, tenths / 10.0f};
}
/// The boxes the controllers author.
sp::Vec2 MultiBox(Harness&) {
    const float t = float(game::ManagerMulti::MyInstance()->DistanceToDropPoint());
    return {t, t};
}
sp::Vec2 SizesBox(Harness&) {
    auto* m = game::ManagerDifferentSizes::MyInstance();
    return {m->DistanceToDropPointX(), m->DistanceToDropPointY()};
}

/// The first dealt item of `handler` that rests in its slot, its slot's bounce over.
sp::SceneObject* ReadyItem(Harness& h, const std::string& handler, sp::Vec3& goal) {
    sp::SceneObject* found = nullptr;
    h.engine->ForEachObject([&](sp::SceneObject& o) {
        if (found || o.destroyed() || !o.activeInHierarchy()) return;
        for (auto& c : o.components()) {
            auto* t = dynamic_cast<sp::AutoplayTarget*>(c.get());
            if (!t || c->TypeName() != handler || !t->AutoplayGoal(goal)) continue;
            if (sp::SceneObject* slot = o.parent())
                if (auto* a = slot->GetComponent<sp::Animator>(); a && a->currentState() == "PosMove")
                    continue;
            found = &o;
        }
    });
    return found;
}

/// The number of the container standing at `goal`.
int ContainerAt(Harness& h, sp::Vec3 goal) {
    for (int n = 1; n <= 10; ++n)
        if (sp::SceneObject* c = h.engine->FindWithTag(game::ContainerTag(n)))
            if (c->transform.position() == goal) return n;
    return 0;
}

/// A pointer twin in the place of the dealt item `dealt`: same slot, spot, picture and collider.
sp::SceneObject* TwinInPlaceOf(Harness& h, sp::SceneObject& dealt, const HandlerCase& c, int container) {
    sp::SceneObject* twin = h.engine->CreateObject(std::string(c.handler) + "Item", dealt.parent());
    twin->transform.localPosition = dealt.transform.localPosition;
    twin->transform.localScale = dealt.transform.localScale;
    const sp::Registry& r = sp::Registry::Get();
    auto* drawable = static_cast<sp::SpriteRenderer*>(twin->AddComponentOfType(*r.Find("SpriteRenderer")));
    drawable->SetSprite(dealt.GetComponent<sp::SpriteRenderer>()->spriteName());
    auto* collider = static_cast<sp::BoxCollider2D*>(twin->AddComponentOfType(*r.Find("BoxCollider2D")));
    if (auto* own = dealt.GetComponent<sp::BoxCollider2D>()) {
        collider->size = own->size;
        collider->offset = own->offset;
    } else {
        collider->size = {16, 16};
    }
    sp::Component* handler = twin->AddComponentOfType(*r.Find(c.handler));
    dynamic_cast<game::PointerDrag&>(*handler).usingComputer = c.usingComputer;
    dynamic_cast<game::DealtItem&>(*handler).TakeDropNumber(container);
    h.engine->Destroy(&dealt);
    h.Tick(); // the twin's start step; the dealt item is gone
    return twin;
}

/// The case's handler on the first item the scene deals, at rest in its slot
/// (a twin in its place when the scene deals another handler); null when none came.
sp::SceneObject* ItemUnderTest(Harness& h, const HandlerCase& c, sp::Vec3& goal) {
    if (!h.Load(c.scene)) return nullptr;
    sp::SceneObject* item = nullptr;
    for (int i = 0; i < 600 && !item; ++i, h.Tick())
        item = ReadyItem(h, c.dealtAs, goal);
    if (item && std::string(c.handler) != c.dealtAs) item = TwinInPlaceOf(h, *item, c, ContainerAt(h, goal));
    return item;
}

size_t CountSince(const Harness& h, size_t mark, const std::string& ev, const json& fields) {
    size_t n = 0;
    for (size_t i = mark; i < h.traced.size(); ++i)
        n += Harness::Matches(h.traced[i], ev, fields);
    return n;
}

// Columns: handler, scene, the handler the scene deals, usingComputer, box, sound call,
// correct-drop sounds, head shake on a wrong drop, hint restarts.
constexpr const char* kOneShot = "PlayOneShotSound";
constexpr const char* kClip = "PlaySound";
const HandlerCase kCases[] = {
    {"FingersTouchPos", 1, "FingersTouchPos", false, Box<130>, kOneShot, {0}, true, true},
    {"SpriteTouchPos", 1, "FingersTouchPos", false, Box<25>, kClip, {0}, true, false},
    {"FingersTouchMulti", 2, "FingersTouchMulti", false, MultiBox, kOneShot, {0}, true, true},
    {"SpriteTouchMulti", 2, "FingersTouchMulti", true, Box<25>, kClip, {0}, true, false},
    {"FingersTouchDefault", 3, "FingersTouchDefault", false, SizesBox, kOneShot, {0, 2}, true, true},
    {"SpriteTouchDefault", 3, "FingersTouchDefault", true, Box<55>, kClip, {0, 2}, true, false},
    {"FingersTouchMoving", 7, "FingersTouchMoving", false, Box<60>, kOneShot, {0}, true, false},
    {"SpriteTouchMoving", 7, "FingersTouchMoving", true, Box<25>, kClip, {0}, false, false},
};

} // namespace

TEST(DragHandlers, JustInsideSortsJustOutsideSlidesHomeWithEachHandlersSoundsPandaAndHint) {
    constexpr float kMargin = 0.1f; // world units either side of the bound
    for (const HandlerCase& c : kCases) {
        struct Drop {
            const char* what;
            sp::Vec2 sign; ///< offset in tolerances, with the margin added outward
            bool correct;
        } drops[] = {{"just inside on both axes", {-1, -1}, true},
                     {"just outside in x", {1, 0}, false},
                     {"just outside in y", {0, 1}, false}};
        for (const Drop& d : drops) {
            SCOPED_TRACE(std::string(c.handler) + ", " + d.what);
            Harness h(ProjectRoot(), 3);
            sp::Vec3 goal;
            sp::SceneObject* item = ItemUnderTest(h, c, goal);
            ASSERT_NE(item, nullptr) << "no " << c.dealtAs << " dealt in scene " << c.scene;
            const sp::Vec2 tol = c.tolerance(h);
            ASSERT_GT(tol.x, 2 * kMargin);
            // Inside: the bound less the margin, on both axes at once; outside: the bound plus the margin.
            const sp::Vec2 off{d.sign.x * (tol.x + (d.correct ? -kMargin : kMargin)) * (d.sign.x != 0),
                               d.sign.y * (tol.y + (d.correct ? -kMargin : kMargin)) * (d.sign.y != 0)};
            const sp::Ref<sp::SceneObject> held = item->ref();
            const size_t mark = h.traced.size();
            h.Drag(h.ScreenOf(*item), h.ScreenOf(goal + sp::Vec3{off.x, off.y, 0}));

            const json audio{{"object", "AudioManager"}, {"call", c.soundCall}};
            auto sound = [&](int nr) {
                json f = audio;
                f["nr"] = nr;
                return CountSince(h, mark, "sound", f);
            };
            if (d.correct) {
                for (int nr : c.correctSounds)
                    EXPECT_EQ(sound(nr), 1u) << "correct-drop sound " << nr;
                EXPECT_EQ(sound(1), 0u);
                EXPECT_EQ(CountSince(h, mark, "fill", json::object()), 1u) << "one bar step";
                EXPECT_FALSE(held) << "a sorted item is gone";
            } else {
                EXPECT_EQ(sound(1), 1u) << "wrong-drop sound";
                EXPECT_EQ(sound(0), 0u);
                EXPECT_EQ(CountSince(h, mark, "fill", json::object()), 0u);
                EXPECT_TRUE(held) << "a wrong drop keeps the item";
                EXPECT_EQ(CountSince(h, mark, "panda", {{"call", "PlayNo"}}), c.headShake ? 1u : 0u);
            }
            const size_t restarts = CountSince(h, mark, "hint", {{"field", "TouchCountTime"}});
            if (c.hint) {
                EXPECT_EQ(restarts, 1u);
                EXPECT_EQ(CountSince(h, mark, "hint",
                                     {{"field", "TouchCountTime"}, {"value", d.correct ? 5.5 : 1.0}}),
                          1u)
                    << "the hint restarts " << (d.correct ? "5.5" : "1") << " s later";
            } else {
                EXPECT_EQ(restarts, 0u) << "this handler leaves the hint alone";
            }
        }
    }
}

TEST(DragHandlers, APointerTwinThatAlsoReadsTouchZeroJudgesOneLiftOnce) {
    // The pointer follows touch 0, so with `usingComputer` one finger is both the
    // pointer and the touch: its lift is one release, judged once (by the pointer,
    // with the pointer's tolerance).
    struct Case {
        const char* what;
        sp::Vec2 offsetWorld; // from the container
        bool correct;
    } cases[] = {{"far off", {0, 30}, false},
                 {"ten units off: the pointer's 13, not the touch's 2.5", {10, 0}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h(testing_support::FixtureRoot("slot"));
        ASSERT_TRUE(h.Load(5)); // three pointer twins; ItemC has usingComputer
        h.Tick();
        sp::SceneObject* item = h.engine->Find("ItemC");
        sp::Vec3 goal = h.engine->FindWithTag(game::ContainerTag(3))->transform.position();
        h.Drag(h.ScreenOf(*item), h.ScreenOf(goal + sp::Vec3{c.offsetWorld.x, c.offsetWorld.y, 0}));
        EXPECT_EQ(h.Count("sound", {{"call", "PlaySound"}, {"nr", c.correct ? 0 : 1}}), 1u);
        EXPECT_EQ(h.Count("sound", {{"call", "PlaySound"}, {"nr", c.correct ? 1 : 0}}), 0u);
        EXPECT_EQ(h.Count("panda", {{"call", "PlayNo"}}), c.correct ? 0u : 1u);
    }
}

TEST(DragHandlers, AReleaseExactlyAtTheBoundOnBothAxesSortsOnEverySide) {
    // The authored bound is inclusive on both sides of the container: a finger
    // that moves the item exactly the tolerance off on both axes sorts it,
    // whatever the float rounding of the positions (the train's 6 units came
    // out 6.0000005 and were judged wrong).
    const sp::Vec2 corners[] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    for (const HandlerCase& c : kCases) {
        for (sp::Vec2 corner : corners) {
            SCOPED_TRACE(std::string(c.handler) + ", corner " + std::to_string(int(corner.x)) + "/" +
                         std::to_string(int(corner.y)));
            Harness h(ProjectRoot(), 3);
            sp::Vec3 goal;
            sp::SceneObject* item = ItemUnderTest(h, c, goal);
            ASSERT_NE(item, nullptr) << "no " << c.dealtAs << " dealt in scene " << c.scene;
            const sp::Vec2 tol = c.tolerance(h);
            const sp::Ref<sp::SceneObject> held = item->ref();
            const size_t mark = h.traced.size();
            h.Drag(h.ScreenOf(*item), h.ScreenOf(goal + sp::Vec3{corner.x * tol.x, corner.y * tol.y, 0}));
            EXPECT_EQ(CountSince(h, mark, "sound", {{"call", c.soundCall}, {"nr", 0}}), 1u)
                << "a correct drop";
            EXPECT_EQ(CountSince(h, mark, "sound", {{"call", c.soundCall}, {"nr", 1}}), 0u);
            EXPECT_FALSE(held) << "a sorted item is gone";
        }
    }
}

TEST(DragHandlers, APictureCaughtOnItsWaySlidesNoMoreAndIsJudgedWhereTheFingerPutsIt) {
    // A wrong drop sends the item home; grabbed again on the way, it stops
    // there: it keeps its place under the finger while the finger rests and
    // while it moves, and the release is judged where the finger put it.
    const sp::Vec2 spots[] = {{400, 0}, {-400, 0}, {0, -300}, {0, 300}, {600, 300}, {-600, 300}};
    for (const HandlerCase& c : kCases) {
        SCOPED_TRACE(c.handler);
        bool tried = false;
        for (sp::Vec2 spot : spots) {
            Harness h(ProjectRoot(), 3);
            sp::Vec3 goal;
            sp::SceneObject* item = ItemUnderTest(h, c, goal);
            ASSERT_NE(item, nullptr) << "no " << c.dealtAs << " dealt in scene " << c.scene;
            const sp::Ref<sp::SceneObject> held = item->ref();
            const sp::Vec2 home = h.ScreenOf(*item), container = h.ScreenOf(goal), wrong = home + spot;
            if (wrong.x < 100 || wrong.x > 1820 || wrong.y < 100 || wrong.y > 980 ||
                std::hypot(wrong.x - container.x, wrong.y - container.y) < 300)
                continue;
            h.Drag(home, wrong);
            if (h.Count("sound", {{"call", c.soundCall}, {"nr", 1}}) != 1u) continue;
            h.Tick();
            h.Tick(); // on its way home
            const sp::Vec2 caught = h.ScreenOf(*item);
            const sp::Vec3 w = h.engine->mainCamera()->ScreenToWorldPoint({caught.x, caught.y, 0});
            const sp::BoxCollider2D* top = h.engine->OverlapPoint({w.x, w.y});
            if (!top || &top->gameObject() != item) continue; // passing under another picture or the panda
            tried = true;
            // Grabbed where it is now, the finger past the threshold, then resting.
            const sp::Vec2 finger = caught + sp::Vec2{40, 0};
            h.Tick(Harness::Finger(sp::FingerEvent::Down, caught));
            h.Tick(Harness::Finger(sp::FingerEvent::Move, finger));
            const sp::Vec2 offset = h.ScreenOf(*item) - finger;
            for (int i = 0; i < 20; ++i)
                h.Tick();
            sp::Vec2 now = h.ScreenOf(*item) - finger;
            EXPECT_NEAR(now.x, offset.x, 0.5f) << "the picture stays under the resting finger";
            EXPECT_NEAR(now.y, offset.y, 0.5f);
            // Carried onto its container, it is judged there.
            const sp::Vec2 onto = container - offset;
            for (int i = 1; i <= 10; ++i) {
                const sp::Vec2 p = finger + (onto - finger) * (float(i) / 10);
                h.Tick(Harness::Finger(sp::FingerEvent::Move, p));
                now = h.ScreenOf(*item) - p;
                EXPECT_NEAR(now.x, offset.x, 0.5f) << "the picture stays under the moving finger, step " << i;
                EXPECT_NEAR(now.y, offset.y, 0.5f);
            }
            h.Tick(Harness::Finger(sp::FingerEvent::Up, onto));
            EXPECT_EQ(h.Count("sound", {{"call", c.soundCall}, {"nr", 0}}), 1u) << "judged a correct drop";
            EXPECT_FALSE(held) << "a sorted item is gone";
            break;
        }
        EXPECT_TRUE(tried) << "no spot to let the item go and catch it";
    }
}

TEST(DragHandlers, ATapOrAKeyIsJudgedWithThePointersToleranceNotTheTouchs) {
    // The slot item's pointer twin takes 13 world units for the pointer and
    // 2.5 for a touch; a picture moved by a tap or a key is judged as the pointer's.
    struct Case {
        game::DragSource source;
        const char* what;
        bool correct; // five units off its container
    } cases[] = {{game::DragSource::Touch, "touch", false},
                 {game::DragSource::Pointer, "pointer", true},
                 {game::DragSource::Tap, "tap", true},
                 {game::DragSource::Key, "key", true}};
    const HandlerCase& twin = kCases[1];
    ASSERT_STREQ(twin.handler, "SpriteTouchPos");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h(ProjectRoot(), 3);
        sp::Vec3 goal;
        sp::SceneObject* item = ItemUnderTest(h, twin, goal);
        ASSERT_NE(item, nullptr);
        auto* drag = item->GetComponent<game::SpriteTouchPos>();
        ASSERT_NE(drag, nullptr);
        const sp::Ref<sp::SceneObject> held = item->ref();
        const size_t mark = h.traced.size();
        drag->Grabbed(c.source, drag->ItemPlace());
        drag->Moved(goal + sp::Vec3{5, 0, 0});
        drag->Released(c.source, false);
        h.Tick();
        EXPECT_EQ(CountSince(h, mark, "sound", {{"call", kClip}, {"nr", c.correct ? 0 : 1}}), 1u);
        EXPECT_EQ(bool(held), !c.correct) << "sorted only when correct";
    }
}
