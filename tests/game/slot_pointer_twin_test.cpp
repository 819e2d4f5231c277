// The slot item's pointer twin: grabbed by touch 0 on its collider (2.5 units
// per axis) or by the pointer when `usingComputer` (13 units); sounds as clips.
#include "game/sorting/sorting_pictures.h"
#include "harness.h"

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {
constexpr int kTwinScene = 5;

struct Twins : Harness {
    Twins() : Harness(FixtureRoot("slot")) {
        Load(kTwinScene);
        Tick();
    }
    sp::SceneObject* Item(const std::string& name) { return engine->Find(name); }
    sp::Vec3 ContainerPos(int n) {
        return engine->FindWithTag(n == 1 ? "DropPoint" : "DropPoint" + std::to_string(n))
            ->transform.position();
    }
    /// Raw touch 0 from `from` to `to` (screen pixels), lifted there.
    void TouchDrag(sp::Vec2 from, sp::Vec2 to, int frames = 12) {
        Tick(Finger(sp::FingerEvent::Down, from));
        for (int i = 1; i <= frames; ++i)
            Tick(Finger(sp::FingerEvent::Move, from + (to - from) * (float(i) / frames)));
        Tick(Finger(sp::FingerEvent::Up, to));
    }
    int Count(const std::string& fragment) const {
        int n = 0;
        for (auto& l : lines)
            n += l.find(fragment) != std::string::npos;
        return n;
    }
};
} // namespace

TEST(SpriteTouchPos, TouchDragOntoItsContainerSortsItWithTheClipSound) {
    Twins s;
    sp::SceneObject* a = s.Item("ItemA");
    s.TouchDrag(s.ScreenOf(*a), s.ScreenOf(s.ContainerPos(1)));
    EXPECT_EQ(s.Count("\"call\":\"PlaySound\",\"nr\":0"), 1);
    EXPECT_EQ(s.Count("\"ev\":\"fill\""), 1);
    EXPECT_TRUE(s.engine->Find("a1_shown")) << "the container picture is shown";
    EXPECT_EQ(s.Item("ItemA"), nullptr) << "sorted and destroyed";
}

TEST(SpriteTouchPos, ATouchEndingOnAnotherItemOrOnNothingJudgesNoDropOfThisOne) {
    Twins s;
    sp::Vec3 homeA = s.Item("ItemA")->transform.position();
    // A tap on item B: B judges a wrong drop (it is not at its container), A nothing.
    sp::Vec2 onB = s.ScreenOf(*s.Item("ItemB"));
    s.Tick(Harness::Finger(sp::FingerEvent::Down, onB));
    s.Tick(Harness::Finger(sp::FingerEvent::Up, onB));
    EXPECT_EQ(s.Count("\"call\":\"PlaySound\",\"nr\":1"), 1);
    EXPECT_EQ(s.Count("\"call\":\"PlayNo\""), 1);
    EXPECT_FALSE(s.Item("ItemA")->GetComponent<game::SpriteTouchPos>()->enableTransform);
    // A tap on empty sky judges nothing at all.
    s.Tick(Harness::Finger(sp::FingerEvent::Down, {960, 60}));
    s.Tick(Harness::Finger(sp::FingerEvent::Up, {960, 60}));
    EXPECT_EQ(s.Count("\"call\":\"PlaySound\""), 1);
    EXPECT_EQ(s.Item("ItemA")->transform.position(), homeA);
}

TEST(SpriteTouchPos, ToleranceIsThirteenForThePointerAndTwoAndAHalfForATouch) {
    // Ten units beside the container: the pointer path (usingComputer, item C)
    // sorts it; the touch path (item B) sends it home.
    Twins s;
    sp::Vec2 tenRight{90, 0}; // 10 world units at 9 px per unit
    s.TouchDrag(s.ScreenOf(*s.Item("ItemB")), s.ScreenOf(s.ContainerPos(2)) + tenRight);
    EXPECT_EQ(s.Count("\"call\":\"PlaySound\",\"nr\":1"), 1);
    EXPECT_TRUE(s.Item("ItemB")->GetComponent<game::SpriteTouchPos>()->enableTransform);
    s.Run(2);
    s.TouchDrag(s.ScreenOf(*s.Item("ItemC")), s.ScreenOf(s.ContainerPos(3)) + tenRight);
    EXPECT_EQ(s.Count("\"call\":\"PlaySound\",\"nr\":0"), 1);
    EXPECT_EQ(s.Item("ItemC"), nullptr);
}
