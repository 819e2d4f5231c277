// Scenes 9 (clothes onto their lines) and 10 (toys back to their shelves),
// the canvas slot and multi-container games, from the project's own scene
// data: finished by autoplay for twenty seeds through the real canvas
// pointer events, reached from their start-scene tiles with a way home, and
// authored for small hands (pictures of 200 logical pixels or more with grab
// areas about 2 mm wider, every drop radius at least half a picture and never
// reaching another container); and in every canvas game (9 to 12) a picture
// caught on its way home stays under the finger.
#include "app/headless/runner.h"
#include "game/canvas/canvas_pictures.h"
#include "game/canvas/instantiate_to_pos.h"
#include "game/canvas/instantiate_to_pos_multiple_drop_points.h"
#include "harness.h"
#include "platform/core/autoplay.h"
#include "platform/ui/ui.h"

#include <cmath>
#include <sstream>

using testing_support::Harness;
using testing_support::ProjectRoot;

namespace {

// One row drives the first three tests: index is what gets loaded, name must match the active
// scene's name, tile is the object tapped on the start scene, pictures is the number of fill
// events a whole game must trace, and containers is the highest container number, counted from 1.
struct CanvasScene {
    int index;
    const char* name;
    const char* tile;
    int pictures;
    int containers;
};
const CanvasScene kScenes[] = {{9, "ClothesLines", "Tile9", 12, 3}, {10, "ToyShelves", "Tile10", 10, 10}};

// Press and lift go in as two separate ticks at the same point, so the scene sees a finger that
// stays down for a frame and never moves.
void Tap(Harness& h, sp::Vec2 at) {
    h.Tick(Harness::Finger(sp::FingerEvent::Down, at));
    h.Tick(Harness::Finger(sp::FingerEvent::Up, at));
}

/// The radius of container n of the scene's controller.
float RadiusOf(int scene, int n) {
    // The radius comes from the controller instance of the running scene, so the scene has to be
    // loaded before this is called. Any index other than 9 goes to the second controller; a new
    // row in kScenes with another controller needs its own branch.
    if (scene == 9) return game::InstantiateToPos::MyInstance()->RadiusOf(n);
    return game::InstantiateToPosMultipleDropPoints::MyInstance()->RadiusOf(n);
}

} // namespace

TEST(CanvasScenes, AutoplayFinishesThemForTwentySeeds) {
    for (const CanvasScene& s : kScenes) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            std::ostringstream trace;
            headless::RunOptions o;
            o.root = ProjectRoot();
            o.scene = s.index;
            o.seed = seed;
            o.seconds = 90;
            o.autoplay = true;
            o.trace = &trace;
            headless::RunResult r = headless::Run(o);
            EXPECT_EQ(r.exitCode, 0) << s.name << " seed " << seed << ": " << r.message;
            EXPECT_TRUE(r.completed) << s.name << " seed " << seed;
            const auto events = testing_support::ParseTrace(trace.str());
            // Each sorted picture should step the bar once, so scene 9 must give exactly 12 fills
            // and scene 10 exactly 10; a picture lost or counted twice both fail here.
            EXPECT_EQ(Harness::Select(events, "fill").size(), size_t(s.pictures))
                << s.name << " seed " << seed;
            EXPECT_EQ(Harness::Select(events, "sound", {{"call", "PlaySound"}, {"nr", 1}}).size(), 0u)
                << s.name << " seed " << seed << ": autoplay never misses";
            EXPECT_EQ(
                Harness::Select(events, "active", {{"object", "ConfettiWindow"}, {"value", true}}).size(), 1u)
                << s.name << " seed " << seed;
            // Matching the lifts to the pictures shows that each took a single drag: more would
            // mean a second attempt, fewer a picture sorted without the pointer.
            EXPECT_EQ(Harness::Select(events, "canvas", {{"event", "up"}}).size(), size_t(s.pictures))
                << s.name << " seed " << seed << ": every item released through the canvas events";
        }
    }
}

TEST(CanvasScenes, TheirTilesOpenThemAndTheHouseLeadsHome) {
    for (const CanvasScene& s : kScenes) {
        Harness h(ProjectRoot());
        ASSERT_TRUE(h.Load(0));
        h.Run(1);
        Tap(h, h.ScreenOf(*h.engine->Find("ArrowButton")));
        h.Run(3);
        // The tile's position is read after the wait, so the tap goes to where it stands by then
        // and not to where it was when the arrow was tapped.
        Tap(h, h.ScreenOf(*h.engine->Find(s.tile)));
        h.Run(2);
        // Fatal on purpose: in a wrong scene the home button checks below would say nothing. It
        // leaves the whole test, so later rows are not tried either.
        ASSERT_EQ(h.engine->activeSceneIndex(), s.index) << s.name;
        EXPECT_EQ(h.engine->activeSceneName(), s.name);
        h.Run(2);
        sp::SceneObject* home = h.engine->Find("HomeButton");
        ASSERT_NE(home, nullptr) << s.name;
        const sp::Rect r = home->GetComponent<sp::UIRect>()->ScreenRect();
        EXPECT_GE(r.x1 - r.x0, 216) << s.name;
        // The sum bounds both coordinates at once: a corner at (40, 40) gives 80 and passes, one
        // at (60, 60) gives 120 and fails.
        EXPECT_LT(r.x0 + r.y0, 100) << s.name << ": in the top-left corner";
        Tap(h, sp::CanvasPosition(*home));
        h.Tick();
        EXPECT_EQ(h.engine->activeSceneIndex(), 0) << s.name;
    }
}

TEST(CanvasScenes, PicturesAndGrabAreasAreBigAndEveryRadiusCoversHalfAPictureAndNoOtherContainer) {
    for (const CanvasScene& s : kScenes) {
        Harness h(ProjectRoot());
        ASSERT_TRUE(h.Load(s.index));
        h.Run(2.0);
        // Starts larger than any picture so the first one replaces it. After the slot loop it
        // holds the shortest side, width or height, among the three pictures, and the radius check
        // below relies on it.
        float narrowest = 1e9f;
        std::vector<sp::Rect> grabs;
        for (int n = 1; n <= 3; ++n) {
            sp::SceneObject* slot = h.engine->Find("POS" + std::to_string(n));
            ASSERT_EQ(slot->children().size(), 1u) << s.name << " slot " << n;
            sp::SceneObject* item = slot->children()[0];
            const sp::Rect r = item->GetComponent<sp::UIRect>()->ScreenRect();
            narrowest = std::min({narrowest, r.x1 - r.x0, r.y1 - r.y0});
            EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= 1920 && r.y1 <= 1080) << s.name << " slot " << n;
            // The grab area: the whole picture and about 2 mm (33 pixels) round it.
            sp::Rect grab = r;
            // Only direct children that take raycasts widen the area. The result is the box around
            // them and the picture, so a child smaller than the picture cannot shrink it.
            for (sp::SceneObject* c : item->children())
                if (auto* img = c->GetComponent<sp::UIImage>(); img && img->raycastTarget) {
                    const sp::Rect g = c->GetComponent<sp::UIRect>()->ScreenRect();
                    grab = {std::min(grab.x0, g.x0), std::min(grab.y0, g.y0), std::max(grab.x1, g.x1),
                            std::max(grab.y1, g.y1)};
                }
            // Asking for 30 pixels leaves 3 of slack on the 33: a picture from x 100 to 300 needs
            // a grab area from 70 or less to 330 or more.
            EXPECT_TRUE(grab.x0 <= r.x0 - 30 && grab.y0 <= r.y0 - 30 && grab.x1 >= r.x1 + 30 &&
                        grab.y1 >= r.y1 + 30)
                << s.name << " slot " << n;
            // Two boxes are apart when one ends before the other begins on either axis; sharing an
            // edge is allowed. Comparing with the earlier slots alone still covers each pair once.
            for (const sp::Rect& other : grabs)
                EXPECT_TRUE(grab.x1 <= other.x0 || other.x1 <= grab.x0 || grab.y1 <= other.y0 ||
                            other.y1 <= grab.y0)
                    << s.name << ": the grab area of slot " << n << " overlaps another";
            grabs.push_back(grab);
        }
        EXPECT_GE(narrowest, 200) << s.name;
        std::vector<sp::Vec2> centres;
        for (int n = 1; n <= s.containers; ++n) {
            sp::SceneObject* c = h.engine->FindWithTag(game::ContainerTag(n));
            ASSERT_NE(c, nullptr) << s.name << " container " << n;
            // Containers count from 1 but this list from 0, so the centre of container n sits at n
            // - 1; the pair loop below adds 1 again when it asks for a radius.
            centres.push_back(sp::CanvasPosition(*c));
            const float radius = RadiusOf(s.index, n);
            EXPECT_GE(radius, narrowest / 2) << s.name << " container " << n;
            const sp::Rect r = c->GetComponent<sp::UIRect>()->ScreenRect();
            EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= 1920 && r.y1 <= 1080)
                << s.name << " container " << n;
        }
        for (int a = 0; a < s.containers; ++a)
            for (int b = 0; b < s.containers; ++b)
                if (a != b) {
                    const float d = std::hypot(centres[a].x - centres[b].x, centres[a].y - centres[b].y);
                    // With the sum of the radii below the distance, no point lies in two circles,
                    // so a drop cannot match two containers. Radii of 120 and 130 need centres
                    // more than 250 apart.
                    EXPECT_GT(d, RadiusOf(s.index, a + 1) + RadiusOf(s.index, b + 1))
                        << s.name << ": the drop circles of " << a + 1 << " and " << b + 1 << " overlap";
                }
    }
}

TEST(CanvasScenes, ASlipTapIsNoDropAndACancelledDragGoesHomeQuietly) {
    using K = sp::FingerEvent::Kind;
    for (int scene : {9, 10, 11, 12}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        Harness h(ProjectRoot());
        ASSERT_TRUE(h.Load(scene));
        h.Run(2.5);
        sp::SceneObject* item = nullptr;
        h.engine->ForEachObject([&](sp::SceneObject& o) {
            // The items share this name, so the first active one in the engine's order is taken;
            // it works in all four scenes without knowing their slots.
            if (!item && o.name == "Item(Clone)" && o.activeInHierarchy()) item = &o;
        });
        ASSERT_NE(item, nullptr);
        const sp::Vec2 home = sp::CanvasPosition(*item);
        auto soundsSoFar = [&] { return h.Count("sound"); };
        // Later checks compare with this count and not with zero, because sounds played while the
        // scene started are in the trace too.
        const size_t before = soundsSoFar();

        // A slip of 1 mm, then the lift: a tap, not a drop.
        h.Tick(Harness::Finger(K::Down, home));
        h.Tick(Harness::Finger(K::Move, home + sp::Vec2{15, 0}));
        h.Tick(Harness::Finger(K::Up, home + sp::Vec2{15, 0}));
        h.Run(0.5);
        EXPECT_EQ(soundsSoFar(), before);
        EXPECT_EQ(h.Count("canvas", {{"event", "up"}}), 0u);
        EXPECT_FLOAT_EQ(sp::CanvasPosition(*item).x, home.x);

        // A drag the system cancels: the item slides home with no sound.
        h.Tick(Harness::Finger(K::Down, home));
        h.Tick(Harness::Finger(K::Move, home + sp::Vec2{100, 0}));
        h.Tick(Harness::Finger(K::Move, home + sp::Vec2{300, -200}));
        // The full 300 pixels are expected: the item must sit under the finger and not lag by the
        // distance it took for the drag to begin.
        EXPECT_FLOAT_EQ(sp::CanvasPosition(*item).x, home.x + 300);
        h.Tick(Harness::Finger(K::Cancel, home + sp::Vec2{300, -200}));
        h.Run(1);
        EXPECT_EQ(soundsSoFar(), before);
        EXPECT_TRUE(h.Traced("canvas", {{"event", "cancel"}}));
        const sp::Vec2 back = sp::CanvasPosition(*item);
        EXPECT_FLOAT_EQ(back.x, home.x);
        EXPECT_FLOAT_EQ(back.y, home.y);
    }
}

TEST(CanvasScenes, APictureCaughtOnItsWayHomeStaysUnderTheFingerAndIsJudgedThere) {
    // Scenes 9 to 12: a wrong drop sends the item home 85 or 90 pixels a
    // frame; pressed again on the way it stops under the finger, resting or
    // moving, and its release is judged where the finger lets it go.
    const sp::Vec2 spots[] = {{300, 540}, {1620, 540}, {300, 900}, {1620, 900}, {960, 950}, {960, 300}};
    for (int scene : {9, 10, 11, 12}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        // Spots that do not suit are skipped, so without this flag a scene where none suited would
        // pass with nothing checked.
        bool tried = false;
        for (sp::Vec2 away : spots) {
            Harness h(ProjectRoot(), 1);
            ASSERT_TRUE(h.Load(scene));
            h.Run(3);
            const sp::Component* item = nullptr;
            sp::Vec2 home, container;
            std::string name;
            h.engine->ForEachObject([&](sp::SceneObject& o) {
                for (auto& c : o.components())
                    if (auto* t = dynamic_cast<sp::AutoplayCanvasTarget*>(c.get());
                        t && !item && o.activeInHierarchy() && t->AutoplayCanvasDrag(home, container, name))
                        item = c.get();
            });
            ASSERT_NE(item, nullptr);
            // Too near its own container the drop might be judged right. With the container at
            // (300, 600), the spot (300, 540) is 60 away and skipped, while (1620, 540) is about
            // 1321 away and used.
            if (std::hypot(away.x - container.x, away.y - container.y) < 400) continue;
            // A reference and not a plain pointer, because the object is expected to be destroyed
            // by the final drop and is asked afterwards whether it still exists.
            const sp::Ref<sp::SceneObject> held = item->gameObject().ref();
            h.Drag(home, away);
            if (h.Count("sound", {{"call", "PlaySound"}, {"nr", 1}}) != 1u) continue;
            h.Tick();
            h.Tick(); // on its way home
            const sp::Vec2 caught = sp::CanvasPosition(*held);
            const sp::UIImage* top = sp::CanvasHit(caught);
            // The press must land on the held picture itself or on a direct child such as its grab
            // area; otherwise the finger would catch something else.
            if (!top || (&top->gameObject() != held.get() && top->gameObject().parent() != held.get()))
                continue; // passing under another picture
            tried = true;
            h.Tick(Harness::Finger(sp::FingerEvent::Down, caught));
            // No finger event is sent here, so the finger rests. A slide that went on at 85 pixels
            // a frame would break the half pixel tolerance at once.
            for (int i = 0; i < 10; ++i)
                h.Tick();
            sp::Vec2 at = sp::CanvasPosition(*held);
            EXPECT_NEAR(at.x, caught.x, 0.5f) << "pressed, it stays under the resting finger";
            EXPECT_NEAR(at.y, caught.y, 0.5f);
            for (int i = 1; i <= 10; ++i) {
                // Ten equal steps from the catch to the container: from (500, 500) to (900, 300),
                // step 1 is (540, 480) and step 10 the container itself, so the lift adds no jump.
                const sp::Vec2 p = caught + (container - caught) * (float(i) / 10);
                h.Tick(Harness::Finger(sp::FingerEvent::Move, p));
                at = sp::CanvasPosition(*held);
                EXPECT_NEAR(at.x, p.x, 0.5f) << "it follows the finger, step " << i;
                EXPECT_NEAR(at.y, p.y, 0.5f);
            }
            h.Tick(Harness::Finger(sp::FingerEvent::Up, container));
            // Number 0 is the sound of a right drop, while the first, wrong drop played number 1,
            // so a count of one belongs to this release.
            EXPECT_EQ(h.Count("sound", {{"call", "PlaySound"}, {"nr", 0}}), 1u)
                << "judged where the finger let go";
            EXPECT_FALSE(held) << "a sorted item is gone";
            break;
        }
        EXPECT_TRUE(tried) << "no spot to let the item go and catch it";
    }
}
