// The one input shape: in every game scene, a picture moved only through its
// drag item's calls (Grabbed, Moved, Released), as a tap-then-tap or a key
// would move it, sorts exactly as a drag does; a cancelled release is no drop
// at all (no sound, no bar step) and the picture goes home.
#include "game/shapes/manager.h"
#include "game/shared/drag_item.h"
#include "harness.h"
#include "platform/core/autoplay.h"

#include <cmath>

using nlohmann::json;
using testing_support::GameScenes;
using testing_support::Harness;
using testing_support::ProjectRoot;

namespace {

/// Where the item's own container is now, in the item's space; false while it has none to go to.
bool GoalOf(Harness& h, game::DragItem& item, sp::Vec3& goal) {
    if (auto* t = dynamic_cast<sp::AutoplayTarget*>(&item)) return t->AutoplayGoal(goal);
    sp::Vec2 from, to;
    std::string piece;
    const sp::AutoplayCanvasTarget* canvas = dynamic_cast<sp::AutoplayCanvasTarget*>(&item);
    if (!canvas) canvas = h.engine->FindObjectOfType<game::Manager>(); // a shape of the board
    if (!canvas || !canvas->AutoplayCanvasDrag(from, to, piece) || piece != item.Picture().name) return false;
    goal = {to.x, to.y, 0};
    return true;
}

/// The first grabbable item of the scene with somewhere to go, at rest (its
/// place the same as a frame before: the deal's bounce over).
game::DragItem* ReadyItem(Harness& h, sp::Vec3& goal) {
    game::DragItem* last = nullptr;
    sp::Vec3 lastPlace{};
    for (int frame = 0; frame < 900; ++frame, h.Tick()) {
        for (game::DragItem* item : game::SceneDragItems()) {
            if (!item->Grabbable() || !GoalOf(h, *item, goal)) continue;
            if (item == last && item->ItemPlace() == lastPlace) return item;
            last = item;
            lastPlace = item->ItemPlace();
            break;
        }
    }
    return nullptr;
}

size_t CountSince(const Harness& h, size_t mark, const std::string& ev, const json& fields = json::object()) {
    size_t n = 0;
    for (size_t i = mark; i < h.traced.size(); ++i)
        n += Harness::Matches(h.traced[i], ev, fields);
    return n;
}

float Apart(sp::Vec3 a, sp::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

TEST(DragItem, EveryGamesPictureSortsThroughGrabbedMovedReleasedAndACancelSendsItHomeQuietly) {
    const std::vector<int> scenes = GameScenes();
    ASSERT_FALSE(scenes.empty());
    for (int scene : scenes) {
        for (game::DragSource source : {game::DragSource::Tap, game::DragSource::Key}) {
            for (bool cancelled : {false, true}) {
                SCOPED_TRACE("scene " + std::to_string(scene) + (cancelled ? ", cancelled" : ", released") +
                             (source == game::DragSource::Tap ? " by a tap" : " by a key"));
                Harness h(ProjectRoot(), 5);
                ASSERT_TRUE(h.Load(scene));
                sp::Vec3 goal;
                game::DragItem* item = ReadyItem(h, goal);
                ASSERT_NE(item, nullptr) << "no picture to move";
                const sp::Ref<sp::SceneObject> picture = item->Picture().ref();
                const sp::Vec3 home = item->ItemPlace();
                const size_t mark = h.traced.size();

                item->Grabbed(source, home);
                EXPECT_TRUE(item->Held());
                EXPECT_FALSE(item->Grabbable()) << "a held picture is not picked up twice";
                item->Moved(goal);
                EXPECT_LT(Apart(item->ItemPlace(), goal), 0.01f)
                    << "grabbed at its place, it follows the point";
                item->Released(source, cancelled);
                EXPECT_FALSE(item->Held());
                h.Run(5);

                if (!cancelled) {
                    // Sorted: the picture is gone, or placed for good (the shape board's).
                    EXPECT_TRUE(!picture || !item->Grabbable()) << "a correct drop takes the picture";
                    EXPECT_EQ(CountSince(h, mark, "sound", {{"nr", 1}}), 0u) << "no wrong-drop sound";
                    continue;
                }
                EXPECT_EQ(CountSince(h, mark, "sound", {{"nr", 1}}), 0u)
                    << "a cancel makes no wrong-drop sound";
                EXPECT_EQ(CountSince(h, mark, "panda"), 0u) << "nor a panda reaction";
                EXPECT_EQ(CountSince(h, mark, "fill"), 0u) << "nor a bar step";
                ASSERT_TRUE(picture) << "a cancel keeps the picture";
                EXPECT_TRUE(item->Grabbable());
                EXPECT_LT(Apart(item->ItemPlace(), home), 0.01f) << "back where it was picked up";
            }
        }
    }
}
