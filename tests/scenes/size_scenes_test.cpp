// Scenes 3 (toy boxes) and 6 (farmyard) as authored, for small hands: the
// three sizes of a picture far enough apart to tell at a glance, the large one
// at least 12 mm, grab areas over the slot ring that never overlap, and the
// farmyard's windmill, rooster and dog moving from the scene's start.
#include "game/sorting/sorting_pictures.h"
#include "harness.h"
#include "platform/core/library.h"

#include <algorithm>
#include <map>

using testing_support::Harness;
using testing_support::ProjectRoot;

namespace {

struct SizeScene : Harness {
    explicit SizeScene(int scene) : Harness(ProjectRoot()) {
        engine->library().LoadIndex();
        Load(scene);
    }
    sp::SceneObject* ItemIn(int slot) const {
        for (sp::SceneObject* c : engine->Find("POS" + std::to_string(slot))->children())
            if (!c->destroyed() && c->GetComponent<game::FingersTouchDefault>()) return c;
        return nullptr;
    }
    /// A world rectangle in logical pixels (9 per world unit at these scenes' camera).
    static sp::Vec2 Pixels(const sp::Rect& r) { return {(r.x1 - r.x0) * 9, (r.y1 - r.y0) * 9}; }
};

bool Overlap(const sp::Rect& a, const sp::Rect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

} // namespace

TEST(SizeScenes, ThreeSizesAFullStepApartTheLargeAtLeast200PixelsAndGrabAreasApart) {
    for (int scene : {3, 6}) {
        SizeScene s(scene);
        s.Run(2.5);                // dealt, and the slots' bounce is over
        std::map<int, float> side; // size number -> shorter side of the drawn picture, pixels
        std::vector<sp::Rect> grabs;
        for (int slot = 1; slot <= 3; ++slot) {
            sp::SceneObject* item = s.ItemIn(slot);
            ASSERT_NE(item, nullptr) << "scene " << scene << " slot " << slot;
            const sp::Vec2 drawn =
                SizeScene::Pixels(*item->GetComponent<sp::SpriteRenderer>()->WorldBounds());
            side[item->GetComponent<game::FingersTouchDefault>()->DropNr()] = std::min(drawn.x, drawn.y);
            const sp::Rect grab = *item->GetComponent<sp::BoxCollider2D>()->WorldBounds();
            const sp::Rect ring = *s.engine->Find("POS" + std::to_string(slot))
                                       ->GetComponent<sp::SpriteRenderer>()
                                       ->WorldBounds();
            EXPECT_TRUE(grab.x0 <= ring.x0 && grab.x1 >= ring.x1 && grab.y0 <= ring.y0 && grab.y1 >= ring.y1)
                << "scene " << scene << " slot " << slot << ": the grab area covers the ring";
            for (const sp::Rect& other : grabs)
                EXPECT_FALSE(Overlap(grab, other)) << "scene " << scene << " slot " << slot;
            grabs.push_back(grab);
        }
        ASSERT_EQ(side.size(), 3u) << "scene " << scene;
        EXPECT_GE(side[3], 200.0f) << "scene " << scene;
        EXPECT_GE(side[2] / side[1], 1.5f) << "scene " << scene << ": medium against small";
        EXPECT_GE(side[3] / side[2], 1.5f) << "scene " << scene << ": large against medium";
    }
}

TEST(SizeScenes, TheFarmyardsWindmillRoosterAndDogMoveFromTheScenesStart) {
    SizeScene s(6);
    struct Pose {
        sp::SceneObject* object;
        float rotation;
        sp::Vec3 position;
        bool moved = false;
    };
    std::vector<Pose> poses;
    for (const char* name : {"Sails", "Rooster", "Dog"}) {
        sp::SceneObject* o = s.engine->Find(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_TRUE(o->GetComponent<sp::Animator>()->enabled()) << name;
        poses.push_back({o, o->transform.localRotation, o->transform.localPosition});
    }
    for (int tick = 0; tick < 150; ++tick) { // one pass of the longest animation
        s.Tick();
        for (Pose& p : poses)
            p.moved |= p.object->transform.localRotation != p.rotation ||
                       !(p.object->transform.localPosition == p.position);
    }
    for (const Pose& p : poses)
        EXPECT_TRUE(p.moved) << p.object->name;
}
