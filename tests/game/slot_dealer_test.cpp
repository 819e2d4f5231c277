// The dealer under quick hands: whatever the order and speed of the drops, no
// slot ever holds two pictures, and the game completes exactly once, with no
// picture left in a slot. Each case scripts which slots are sorted first, as
// soon as they hold a picture, then sorts whatever appears until scene 0.
#include "game/sorting/manager_pos.h"
#include "game/sorting/sorting_pictures.h"
#include "harness.h"

#include <algorithm>

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

constexpr int kFull = 1, kPool3 = 2, kPool4 = 3, kPool2 = 4; // fixture scene indexes
const char* const kSlots[] = {"POS1", "POS2", "POS3"};

struct QuickHands : Harness {
    explicit QuickHands(uint32_t seed) : Harness(FixtureRoot("slot"), seed) {}

    std::vector<sp::SceneObject*> ItemsIn(const std::string& slot) const {
        std::vector<sp::SceneObject*> out;
        if (sp::SceneObject* s = engine->Find(slot))
            for (sp::SceneObject* c : s->children())
                if (!c->destroyed() && c->GetComponent<game::FingersTouchPos>()) out.push_back(c);
        return out;
    }
    int Completions() const { return int(Lines("clouds").size()); }
    int Count(const std::string& fragment) const {
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(fragment) != std::string::npos;
        }));
    }

    /// Started (its container known) and resting in its slot.
    static bool Ready(const sp::SceneObject& item) {
        auto* handler = item.GetComponent<game::FingersTouchPos>();
        return handler->EmptyPlace() && !handler->enableTransform;
    }
    /// One tick, then the dealer's promises.
    void Step(const sp::InputFrame& in = {}) {
        const int before = Completions();
        Tick(in);
        if (engine->activeSceneIndex() == 0) return;
        for (const char* slot : kSlots)
            ASSERT_LE(ItemsIn(slot).size(), 1u) << slot << " at frame " << engine->frame();
        if (Completions() > before) {
            for (const char* slot : kSlots) {
                EXPECT_TRUE(ItemsIn(slot).empty()) << "completed with a picture in " << slot;
            }
        }
    }
    /// Sorts the item of `slot` into its own container, a quick 8-frame drag.
    void Sort(sp::SceneObject* item) {
        auto* handler = item->GetComponent<game::FingersTouchPos>();
        sp::Vec2 from = ScreenOf(*item);
        sp::Vec2 to = ScreenOf(*handler->EmptyPlace());
        const sp::Vec2 lead{20, 0};
        Step(Finger(sp::FingerEvent::Down, from));
        for (int i = 0; i <= 8; ++i)
            Step(Finger(sp::FingerEvent::Move, from + lead + (to - from) * (float(i) / 8)));
        Step(Finger(sp::FingerEvent::Up, to + lead));
    }
    /// Waits (at most `seconds`) for a picture in `slot` and sorts it.
    bool SortWhenDealt(const std::string& slot, double seconds = 3) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            auto items = ItemsIn(slot);
            if (!items.empty() && Ready(*items[0])) {
                Sort(items[0]);
                return true;
            }
            Step();
        }
        return false;
    }
};

} // namespace

TEST(SlotDealer, QuickDropsNeverStackPicturesAndTheGameCompletesOnceWithEmptySlots) {
    struct Case {
        const char* name;
        int scene, poolSize;
        std::vector<std::string> firstSorts; // sorted the moment they are dealt
    } cases[] = {
        {"first drop during the start-up chain", kFull, 12, {"POS1"}},
        {"slot 1 twice during the chain", kFull, 12, {"POS1", "POS1", "POS2"}},
        {"slots 1 and 2 at once", kFull, 12, {"POS1", "POS2", "POS1"}},
        {"pool of three, slot 1 first", kPool3, 3, {"POS1"}},
        {"pool of three, 1 then 2", kPool3, 3, {"POS1", "POS2"}},
        {"pool of two, slot 1 first", kPool2, 2, {"POS1"}},
        {"pool of two, 1 then 2", kPool2, 2, {"POS1", "POS2"}},
        {"pool of four, two drops on the last picture", kPool4, 4, {"POS1", "POS2", "POS3"}},
    };
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 7u}) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            QuickHands h(seed);
            h.Load(c.scene);
            h.Run(1.0); // the first picture is dealt on this frame
            for (const std::string& slot : c.firstSorts)
                ASSERT_TRUE(h.SortWhenDealt(slot)) << slot << " never dealt";
            // Then sort whatever is dealt until the game goes back to scene 0.
            for (int guard = 0; guard < 2000 && h.engine->activeSceneIndex() != 0; ++guard) {
                bool sorted = false;
                for (const char* slot : kSlots) {
                    auto items = h.ItemsIn(slot);
                    if (!items.empty() && QuickHands::Ready(*items[0])) {
                        h.Sort(items[0]);
                        sorted = true;
                        break;
                    }
                }
                if (!sorted) h.Step();
                if (::testing::Test::HasFatalFailure()) return;
            }
            EXPECT_EQ(h.engine->activeSceneIndex(), 0) << "the game never completed";
            EXPECT_EQ(h.Completions(), 1);
            EXPECT_EQ(h.Count("\"object\":\"ConfettiWindow\",\"value\":true"), 1);
            // Every picture of the pool was dealt once and sorted once.
            EXPECT_EQ(h.Count("\"ev\":\"trigger\",\"object\":\"POS"), c.poolSize);
            EXPECT_EQ(h.Lines("fill").size(), size_t(c.poolSize));
        }
    }
}
