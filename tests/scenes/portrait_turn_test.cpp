// Turning the device to portrait in the middle of a drag, in every game scene:
// the shells hold the game while the turn-the-device picture shows, and the
// turn ends every touch, so the finger's lift in portrait (which the game never
// sees) leaves nothing hanging: after the turn back the picture has slid home
// quietly, with no drop judged, and the idle hint can point at it again.
#include "app/headless/runner.h"
#include "harness.h"
#include "platform/core/autoplay.h"
#include "platform/ui/ui.h"

namespace {

using testing_support::Harness;
using testing_support::ProjectRoot;

struct Carry {
    sp::SceneObject* item = nullptr;
    sp::Vec2 from, to;
};

/// The drag autoplay would make next: the item and where it goes, on the screen.
Carry NextCarry(const Harness& h) {
    Carry c;
    h.engine->ForEachObject([&](sp::SceneObject& o) {
        if (c.item || !o.activeInHierarchy() || o.destroyed()) return;
        for (auto& comp : o.components()) {
            if (!comp->isActiveAndEnabled()) continue;
            sp::Vec3 goal;
            if (auto* t = dynamic_cast<sp::AutoplayTarget*>(comp.get()); t && t->AutoplayGoal(goal)) {
                c = {&o, h.ScreenOf(o), h.ScreenOf(goal)};
                return;
            }
            std::string piece;
            if (auto* t = dynamic_cast<sp::AutoplayCanvasTarget*>(comp.get());
                t && t->AutoplayCanvasDrag(c.from, c.to, piece)) {
                c.item = h.engine->Find(piece);
                return;
            }
        }
    });
    return c;
}

sp::Vec2 Where(const Harness& h, const sp::SceneObject& o) {
    if (auto* rect = o.GetComponent<sp::UIRect>()) return rect->ScreenPosition();
    return h.ScreenOf(o);
}

} // namespace

TEST(PortraitTurn, MidDragTheTurnEndsTheTouchAndThePictureSlidesHomeQuietlyInEveryGame) {
    for (int scene : testing_support::GameScenes()) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        Harness h(ProjectRoot());
        h.Load(scene);
        Carry carry;
        for (int i = 0; i < 10 * 60 && !carry.item; ++i) {
            h.Tick();
            carry = NextCarry(h);
        }
        ASSERT_TRUE(carry.item) << "nothing to drag";
        const sp::Ref<sp::SceneObject> item = carry.item->ref();
        const sp::Vec2 home = Where(h, *carry.item);
        const size_t before = h.traced.size();
        // The shell's frames: fingers as they come, held by the turn as the shells hold them.
        sp::PortraitHold hold;
        bool portrait = false;
        auto frame = [&](sp::InputFrame in) {
            if (!hold.Hold(portrait, h.engine->input(), in)) h.Tick(in);
        };
        auto finger = [](sp::FingerEvent::Kind k, sp::Vec2 p) { return Harness::Finger(k, p); };
        frame(finger(sp::FingerEvent::Down, carry.from));
        const sp::Vec2 halfway = carry.from + (carry.to - carry.from) * 0.5f + sp::Vec2{0, 40};
        for (int i = 1; i <= 12; ++i)
            frame(finger(sp::FingerEvent::Move, carry.from + (halfway - carry.from) * (float(i) / 12)));
        ASSERT_GT(std::abs(Where(h, *carry.item).x - home.x) + std::abs(Where(h, *carry.item).y - home.y), 30)
            << "the picture did not follow the finger";
        portrait = true; // turned: the finger goes on and lifts where the game cannot see it
        for (int i = 1; i <= 30; ++i)
            frame(finger(sp::FingerEvent::Move, halfway + sp::Vec2{float(i), 0}));
        frame(finger(sp::FingerEvent::Up, halfway + sp::Vec2{30, 0}));
        for (int i = 0; i < 30; ++i)
            frame({});
        const size_t hands = h.Count("clone", {{"object", "HintHand(Clone)"}});
        portrait = false; // turned back
        for (int i = 0; i < 2 * 60; ++i)
            frame({});
        ASSERT_TRUE(item.get()) << "the picture went";
        const sp::Vec2 now = Where(h, *item.get());
        EXPECT_NEAR(now.x, home.x, 5) << "the picture hangs where the turn left it";
        EXPECT_NEAR(now.y, home.y, 5) << "the picture hangs where the turn left it";
        for (size_t i = before; i < h.traced.size(); ++i) {
            const auto& e = h.traced[i];
            EXPECT_FALSE(e["ev"] == "sound" && (e.value("nr", -1) == 0 || e.value("nr", -1) == 1))
                << "a drop was judged: " << e.dump();
        }
        // (within the few pixels a slot's bob moves it)
        // Nothing holds the picture any more: the next drag autoplay would make starts from its home.
        const Carry next = NextCarry(h);
        ASSERT_TRUE(next.item);
        if (next.item == item.get()) {
            EXPECT_NEAR(next.from.x, home.x, 5);
            EXPECT_NEAR(next.from.y, home.y, 5);
        }
        // The idle hint counts again and shows a hand (the games that have one).
        if (h.engine->Find("PointerStarter")) {
            h.Run(9);
            EXPECT_GT(h.Count("clone", {{"object", "HintHand(Clone)"}}), hands) << "no hint after the turn";
        }
    }
}
