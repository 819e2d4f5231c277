// The train game end to end on small fixtures: the one roll-out at 0.3 s, drops
// judged at 6 units per axis through real touches, the train's moves after the
// 4th and 8th correct drop and the completion after the 12th (each once, also
// when two drops land in one frame), scene 0 13.5 s later, the short pool, the
// pointer twin, and the train sequence's camera and sound operations.
#include "game/navigation/scene_scripts.h"
#include "game/sorting/manager_moving.h"
#include "game/sorting/sorting_pictures.h"
#include "harness.h"
#include "platform/audio/audio.h"

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

constexpr int kTwelve = 1, kThirteen = 2, kShortPool = 3, kPointerItems = 4; // fixture scene indexes

// Loads one fixture scene and lets it settle. The harness runs 60 frames a second, so the default
// 0.4 s is 24 frames, past the roll-out at frame 18. A test that builds this with a shorter time
// must run on before it touches an item.
struct Train : Harness {
    explicit Train(int scene, uint32_t seed = 1, double settleSeconds = 0.4)
        : Harness(FixtureRoot("moving"), seed) {
        Load(scene);
        Run(settleSeconds);
    }
    // Skips children already marked destroyed, which can still hang under the position. A null
    // result therefore means the picture was sorted or was never dealt. The position object itself
    // must exist in the scene, as it is not checked.
    sp::SceneObject* ItemAt(int position) const {
        sp::SceneObject* pos = engine->Find("POS" + std::to_string(position));
        for (sp::SceneObject* c : pos->children())
            if (!c->destroyed()) return c;
        return nullptr;
    }
    // Works for items with the gesture handler, and needs the position to be filled. The pointer
    // scene's items carry SpriteTouchMoving instead, so the pointer test reads their number
    // itself.
    int OwnContainer(int position) const {
        return ItemAt(position)->GetComponent<game::FingersTouchMoving>()->DropNR();
    }
    sp::Vec3 Container(int n) const {
        return engine->FindWithTag(game::ContainerTag(n))->transform.position();
    }
    /// Drags the item at `position` so that it ends `offset` world units from container `n`.
    void DropOn(int position, int n, sp::Vec2 offset = {}) {
        sp::SceneObject* item = ItemAt(position);
        // A failed ASSERT leaves just this helper, and the calling test goes on with its next
        // line.
        ASSERT_NE(item, nullptr) << "POS" << position;
        // The offset is added in world units before the conversion to screen pixels, so the cases
        // can be written in the same units as the drop tolerance.
        Drag(ScreenOf(*item), ScreenOf(Container(n) + sp::Vec3{offset.x, offset.y, 0}));
    }
    // The container number is read from the item before DropOn makes its null check, so the
    // position must still hold a picture when this is called.
    void DropCorrectly(int position) { DropOn(position, OwnContainer(position)); }
    /// Two fingers carry two items to their containers and lift in the same frame.
    /// The second finger comes down once the first one's pan has begun (every
    /// idle pan claims a new touch, so two touches that begin together share one).
    void DropTwoInOneFrame(int a, int b) {
        // Both start and goal points are taken before any finger moves, while both positions still
        // hold their items. The goals depend on the items' container numbers.
        const sp::Vec2 from[2] = {ScreenOf(*ItemAt(a)), ScreenOf(*ItemAt(b))};
        const sp::Vec2 to[2] = {ScreenOf(Container(OwnContainer(a))), ScreenOf(Container(OwnContainer(b)))};
        const sp::Vec2 lead{60, 0}; // past the drag threshold, so the pan begins at once
        sp::Vec2 at[2] = {from[0], from[1]};
        // Packs the given finger events into one input frame and ticks once. It reads the
        // positions from `at` at the moment of the call, so `at` must be updated first.
        auto frame = [&](std::initializer_list<std::pair<int, sp::FingerEvent::Kind>> events) {
            sp::InputFrame f;
            for (auto [finger, kind] : events)
                f.fingers.push_back({kind, finger, at[finger]});
            Tick(f);
        };
        // Finger 0 goes down and moves by the lead before finger 1 touches at all. Starting both
        // in one frame would break the pairing of one pan to one finger.
        for (int finger = 0; finger < 2; ++finger) {
            frame({{finger, sp::FingerEvent::Down}});
            at[finger] = from[finger] + lead;
            frame({{finger, sp::FingerEvent::Move}});
        }
        for (int i = 1; i <= 10; ++i) {
            for (int finger = 0; finger < 2; ++finger)
                at[finger] = from[finger] + lead + (to[finger] - from[finger]) * (float(i) / 10);
            frame({{0, sp::FingerEvent::Move}, {1, sp::FingerEvent::Move}});
        }
        // Both lifts sit in the same input frame, so a single tick judges both drops. Splitting
        // this into two calls would turn it into two ordinary drops.
        frame({{0, sp::FingerEvent::Up}, {1, sp::FingerEvent::Up}});
    }
    // Narrows the harness count to int, so tests can compare it with plain int literals and
    // computed ints without mixing signed and unsigned.
    int Count(const std::string& ev, const nlohmann::json& fields = nlohmann::json::object()) const {
        return int(Harness::Count(ev, fields));
    }
    int Triggers(const std::string& name) const {
        return Count("trigger", {{"object", "Train"}, {"name", name}});
    }
};

} // namespace

TEST(MovingGame, EveryPositionIsFilledOnceAtThreeTenthsOfASecond) {
    // 0.2 s is 12 frames, still before the roll-out, so no clone may exist yet. The next 0.2 s
    // brings the count to 24 frames and passes frame 18.
    Train h(kTwelve, 5, 0.2);
    EXPECT_TRUE(h.Lines("clone").empty());
    h.Run(0.2);
    auto clones = h.Events("clone");
    ASSERT_EQ(clones.size(), 12u);
    auto* pool = h.engine->FindObjectOfType<game::RandomItemInstatiater>();
    for (int i = 0; i < 12; ++i) {
        // 0.3 s at 60 frames a second is frame 18, and all twelve clones must share it: there is
        // no stagger between positions.
        EXPECT_EQ(clones[size_t(i)]["frame"], 18) << i;
        EXPECT_EQ(clones[size_t(i)]["parent"], "POS" + std::to_string(i + 1));
        sp::SceneObject* item = h.engine->Find("POS" + std::to_string(i + 1))->children().at(0);
        // Position i + 1 must hold the picture at index i of the pool as it stands after the
        // roll-out. Comparing with that order, not with fixed names, keeps the test independent of
        // the seed.
        sp::SceneObject* picture = pool->popUpObjects[size_t(i)].get();
        EXPECT_EQ(item->GetComponent<sp::SpriteRenderer>()->spriteName(),
                  picture->GetComponent<sp::SpriteRenderer>()->spriteName());
        EXPECT_TRUE(item->GetComponent<sp::SpriteRenderer>()->enabled());
        EXPECT_EQ(item->GetComponent<game::FingersTouchMoving>()->DropNR(),
                  picture->GetComponent<game::DropToNr>()->dropNr);
    }
    EXPECT_EQ(game::ManagerMoving::MyInstance()->PosEmpty(), std::vector<bool>(12, false));

    // Sorting never brings a new picture.
    h.DropCorrectly(1);
    h.DropCorrectly(2);
    // Three seconds are 180 frames, ample time for a refill to show up if sorting ever caused one.
    h.Run(3);
    EXPECT_EQ(h.Lines("clone").size(), 12u);
    EXPECT_EQ(h.ItemAt(1), nullptr);
    // The vector counts from 0 while positions count from 1: index 0 is POS1, just sorted, and
    // index 2 is POS3, not touched.
    EXPECT_TRUE(game::ManagerMoving::MyInstance()->PosEmpty()[0]);
    EXPECT_FALSE(game::ManagerMoving::MyInstance()->PosEmpty()[2]);
}

TEST(MovingGame, ReleasesAreJudgedSixUnitsPerAxisFromTheContainer) {
    struct Case {
        sp::Vec2 offset;
        bool correct;
    } cases[] = {{{5.9f, 5.9f}, true}, {{-5.9f, -5.9f}, true}, {{6.1f, 0}, false}, {{0, -6.1f}, false}};
    // The first two cases tell a box from a circle: (5.9, 5.9) lies about 8.3 units away in a
    // straight line, yet counts because each axis stays under 6. In the last two, one axis at 6.1
    // is enough to fail although the other is 0. The exact bound of 6 is not tried here.
    for (const Case& c : cases) {
        // A fresh scene for each case starts the trace and the drop count at zero, so the expected
        // counts below are absolute.
        Train t(kTwelve);
        const int own = t.OwnContainer(1);
        // Read before the drop, because after a correct one the item is gone and its sprite name
        // could no longer be asked for.
        const std::string picture = t.ItemAt(1)->GetComponent<sp::SpriteRenderer>()->spriteName();
        t.DropOn(1, own, c.offset);
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        EXPECT_EQ(t.Count("sound", {{"call", "PlayOneShotSound"}, {"nr", 0}}), c.correct ? 1 : 0);
        EXPECT_EQ(t.Count("sound", {{"call", "PlayOneShotSound"}, {"nr", 1}}), c.correct ? 0 : 1);
        EXPECT_EQ(t.Count("panda", {{"call", "PlayNo"}}), c.correct ? 0 : 1);
        EXPECT_EQ(t.Count("fill"), c.correct ? 1 : 0);
        EXPECT_EQ(t.Count("panda", {{"call", "PlayRandomAnim"}}), 0) << "this game never cheers";
        EXPECT_EQ(game::ManagerMoving::MyInstance()->CurrentNrObject(), c.correct ? 1 : 0);
        EXPECT_EQ(t.engine->Find(picture) != nullptr, c.correct) << "the picture shows on its wagon";
        EXPECT_EQ(t.ItemAt(1) == nullptr, c.correct);
    }
}

TEST(MovingGame, AWrongDropSlidesHomeTwoUnitsPerFrame) {
    Train t(kTwelve);
    sp::SceneObject* item = t.ItemAt(3);
    const sp::Vec3 home = item->transform.position();
    // n % 3 + 1 maps 1 to 2, 2 to 3, 3 to 1 and, for example, 12 to 1. The result lies between 1
    // and 3 and never equals n, so the drop goes to a container that is not the item's own.
    t.DropOn(3, t.OwnContainer(3) % 3 + 1);
    auto* handler = item->GetComponent<game::FingersTouchMoving>();
    // While this flag is set the handler moves the item home, and it drops back to false when the
    // slide ends or a new grab takes over.
    ASSERT_TRUE(handler->enableTransform);
    // Measures the distance to home on both sides of a single tick, which gives the step of one
    // frame whatever the direction of the slide.
    const float before = (item->transform.position() - home).Magnitude();
    t.Tick();
    EXPECT_NEAR(before - (item->transform.position() - home).Magnitude(), 2.0f, 1e-3f);
    t.Run(2);
    EXPECT_FALSE(handler->enableTransform);
    // Exact equality on purpose: the last step has to land on home itself, not merely within one
    // step of it.
    EXPECT_EQ(item->transform.position(), home);
    EXPECT_EQ(item->transform.localScale, (sp::Vec3{1, 1, 1}));

    // Grabbed again while it slides, it stops there and stays under the held finger.
    t.DropOn(3, t.OwnContainer(3) % 3 + 1);
    // Six frames at 2 units each cover 12 units, which leaves the item on its way when the finger
    // comes down.
    t.Run(0.1);
    const sp::Vec2 grab = t.ScreenOf(*item);
    t.Tick(Harness::Finger(sp::FingerEvent::Down, grab));
    // The 60 pixels take the finger past the drag threshold. The press by itself does not yet
    // begin the pan that ends the slide.
    t.Tick(Harness::Finger(sp::FingerEvent::Move, grab + sp::Vec2{60, 0}));
    EXPECT_FALSE(handler->enableTransform) << "the grab stops the slide";
    const sp::Vec3 held = item->transform.position();
    // Two seconds with a motionless finger give a slide that was merely paused the time to resume,
    // which the unchanged position then rules out.
    for (int i = 0; i < 120; ++i)
        t.Tick(Harness::Finger(sp::FingerEvent::Move, grab + sp::Vec2{60, 0}));
    EXPECT_FALSE(handler->enableTransform);
    EXPECT_EQ(item->transform.position(), held);
    // Guards the check above: an item that had already reached home would also hold still, and the
    // test would then prove nothing about the grab.
    EXPECT_NE(item->transform.position(), home);
}

TEST(MovingGame, TheTrainMovesAtTheFourthAndEighthDropAndTheTwelfthCompletesOnce) {
    // Thirteen positions: the game completes on the 12th drop with one item
    // left; the 13th drop still counts and fires nothing.
    Train t(kThirteen, 7);
    struct Expect {
        int trigger1, trigger2, final;
    };
    int64_t twelfth = -1;
    for (int drop = 1; drop <= 13; ++drop) {
        t.DropCorrectly(drop);
        // The expected counts are running totals, not events of this drop. After drop 9 they are
        // 1, 1 and 0, so a trigger fired a second time fails at the very next check.
        const Expect e{drop >= 4 ? 1 : 0, drop >= 8 ? 1 : 0, drop >= 12 ? 1 : 0};
        SCOPED_TRACE(drop);
        EXPECT_EQ(game::ManagerMoving::MyInstance()->CurrentNrObject(), drop);
        EXPECT_EQ(t.Triggers("Trigger1"), e.trigger1);
        EXPECT_EQ(t.Triggers("Trigger2"), e.trigger2);
        EXPECT_EQ(t.Triggers("Final"), e.final);
        if (drop == 12) {
            // frame() names the frame about to run, so the one that held the release is one less.
            twelfth = t.engine->frame() - 1;
            EXPECT_TRUE(t.Traced("clouds", {{"value", true}}));
            EXPECT_TRUE(t.Traced("active", {{"object", "Music"}, {"value", false}}));
            EXPECT_EQ(t.Count("sound", {{"call", "PlayOneShotSound"}, {"nr", 6}}), 1);
        }
    }
    EXPECT_EQ(t.Count("sound", {{"call", "PlayOneShotSound"}, {"nr", 6}}), 1);
    // 13.5 s are 810 frames, and frame 809 after the twelfth drop is the last one still in the
    // game. The thirteenth drop happens during this wait and must not restart it.
    t.RunUntilFrame(twelfth + 809);
    EXPECT_EQ(t.engine->activeSceneIndex(), kThirteen) << "not before 13.5 s";
    t.Run(3);
    auto scenes = t.Events("scene");
    // One event is the fixture's own load and the other the return to scene 0. A third would mean
    // the extra drop had asked for a load of its own.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes.back()["frame"], twelfth + 810);
    EXPECT_EQ(scenes.back()["index"], 0);
}

TEST(MovingGame, TwoDropsInOneFrameFireEachThresholdOnce) {
    // Pairs whose second drop reaches 4, 8 and 12, and pairs whose first does.
    const std::vector<std::vector<int>> cases = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                                                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}};
    for (const auto& order : cases) {
        Train t(kThirteen, 3);
        t.engine->input().multiTouchEnabled = true; // two fingers for this test only
        size_t next = 0;
        // An odd list begins with a single drop, which shifts the pairs. With 12 entries the pairs
        // end on 2, 4, 6 and so on, so the second drop reaches each threshold. With 13 they are
        // (2, 3), (4, 5) up to (12, 13), and the first one does.
        if (order.size() % 2) t.DropCorrectly(order[next++]);
        for (; next < order.size(); next += 2)
            t.DropTwoInOneFrame(order[next], order[next + 1]);
        SCOPED_TRACE(order.size());
        EXPECT_EQ(game::ManagerMoving::MyInstance()->CurrentNrObject(), int(order.size()));
        for (const char* name : {"Trigger1", "Trigger2", "Final"}) {
            EXPECT_EQ(t.Triggers(name), 1) << name;
            // Counts the fills in the frame of each trigger. Two are needed, otherwise the drops
            // fell into separate frames and the case was not tested at all.
            for (int64_t frame : t.Frames("trigger", {{"object", "Train"}, {"name", name}})) {
                int fillsThatFrame = 0;
                for (int64_t fill : t.Frames("fill"))
                    fillsThatFrame += fill == frame;
                EXPECT_EQ(fillsThatFrame, 2) << name << ": both drops in the frame of the trigger";
            }
        }
    }
}

TEST(MovingGame, AShortPoolLeavesTheRestEmptyAndCompletesWithItsLastPicture) {
    // Five pictures for twelve positions: POS6 to POS12 stay empty; the train
    // moves at the 4th drop and the 5th completes the game.
    Train t(kShortPool);
    EXPECT_EQ(t.Lines("clone").size(), 5u);
    EXPECT_EQ(t.ItemAt(6), nullptr);
    EXPECT_EQ(game::ManagerMoving::MyInstance()->RolledOut(), 5);
    for (int drop = 1; drop <= 5; ++drop)
        t.DropCorrectly(drop);
    EXPECT_EQ(t.Triggers("Trigger1"), 1);
    // The second move needs eight drops, which five pictures cannot reach, so completion comes
    // without it.
    EXPECT_EQ(t.Triggers("Trigger2"), 0);
    EXPECT_EQ(t.Triggers("Final"), 1);
    // 14 s are 840 frames, past the 810 between completion and the load.
    t.Run(14);
    EXPECT_EQ(t.engine->activeSceneIndex(), 0);
}

TEST(MovingGame, ThePointerTwinTakesItsNumberFromTheControllerAndItsOwnTolerance) {
    Train t(kPointerItems);
    sp::SceneObject* item = t.ItemAt(1);
    auto* twin = item->GetComponent<game::SpriteTouchMoving>();
    auto* pool = t.engine->FindObjectOfType<game::RandomItemInstatiater>();
    // An ASSERT because the drops below are aimed by this number. With a wrong one the tolerance
    // cases would measure the distance to another container.
    ASSERT_EQ(twin->DropNR(), pool->popUpObjects[0]->GetComponent<game::DropToNr>()->dropNr);
    EXPECT_TRUE(twin->usingComputer);

    // A press and a release without moving is a wrong drop: sound 1 as the clip, no head shake.
    const sp::Vec3 home = item->transform.position();
    t.Tick(Harness::Finger(sp::FingerEvent::Down, t.ScreenOf(home)));
    t.Tick(Harness::Finger(sp::FingerEvent::Up, t.ScreenOf(home)));
    EXPECT_EQ(t.Count("sound", {{"call", "PlaySound"}, {"nr", 1}}), 1);
    EXPECT_EQ(t.Count("panda", {{"call", "PlayNo"}}), 0);
    EXPECT_EQ(item->transform.position(), home);

    // 2.4 units off its container counts; 2.6 units off does not.
    struct Case {
        int position;
        float offset;
        bool correct;
    } cases[] = {{2, 2.4f, true}, {3, 2.6f, false}};
    for (const Case& c : cases) {
        const sp::Vec3 goal =
            t.Container(t.ItemAt(c.position)->GetComponent<game::SpriteTouchMoving>()->DropNR());
        // The count is compared with its value before the drop, since the correct first case stays
        // counted when the second one runs.
        const int before = game::ManagerMoving::MyInstance()->CurrentNrObject();
        const sp::Vec2 grab = t.ScreenOf(*t.ItemAt(c.position));
        const sp::Vec2 drop = t.ScreenOf(goal + sp::Vec3{c.offset, 0, 0});
        t.Tick(Harness::Finger(sp::FingerEvent::Down, grab));
        for (int i = 1; i <= 10; ++i)
            t.Tick(Harness::Finger(sp::FingerEvent::Move, grab + (drop - grab) * (float(i) / 10)));
        t.Tick(Harness::Finger(sp::FingerEvent::Up, drop));
        EXPECT_EQ(game::ManagerMoving::MyInstance()->CurrentNrObject(), before + (c.correct ? 1 : 0))
            << c.offset;
    }
    EXPECT_EQ(t.Count("sound", {{"call", "PlaySound"}, {"nr", 0}}), 1);
    // Index 1 is POS2, whose drop at 2.4 units was the correct one.
    EXPECT_TRUE(game::ManagerMoving::MyInstance()->PosEmpty()[1]);
    for (const auto& picture : game::ManagerMoving::MyInstance()->CompletePrefabs())
        EXPECT_FALSE(picture->activeSelf()) << picture->name << ": the twin shows no container picture";
}

TEST(Scene7Final, MoveCamAddsItsTargetBesideTheOthersUnlessRemoveCamRanFirst) {
    Train t(kTwelve);
    auto* cam = sp::FollowCamera::Instance();
    auto* final = t.engine->Find("Train")->GetComponent<game::Scene7Final>();
    ASSERT_EQ(cam->targets().size(), 1u) << "the controller's scene target";
    final->MoveCam();
    ASSERT_EQ(cam->targets().size(), 2u);
    EXPECT_EQ(cam->targets()[0].transform->name, "CameraTarget");
    EXPECT_EQ(cam->targets()[1].transform->name, "MoveHere");
    t.Tick();
    // The camera takes the mean of its targets: (0 + 40) / 2 = 20 and (0 + 10) / 2 = 5. One tick
    // is enough to get there, so the test also fails if the camera starts to ease towards its
    // goal.
    EXPECT_EQ(cam->transform().position().x, 20.0f) << "halfway between (0, 0) and (40, 10)";
    EXPECT_EQ(cam->transform().position().y, 5.0f);
    // Empties the target list, so the second MoveCam leaves its own target alone and the camera
    // goes to x = 40 instead of the midpoint.
    final->RemoveCam();
    final->MoveCam();
    ASSERT_EQ(cam->targets().size(), 1u);
    t.Tick();
    EXPECT_EQ(cam->transform().position().x, 40.0f);
}

TEST(Scene7Final, TheBrakeReplacesAStillPlayingTrainSoundAndStopEndsEither) {
    Train t(kTwelve);
    auto* final = t.engine->Find("Train")->GetComponent<game::Scene7Final>();
    // The clip voice is a single source on the audio manager, so its clip name tells which of the
    // two sounds is playing now.
    auto* player = t.engine->Find("AudioManager")->GetComponent<sp::AudioSource>();
    final->PlaySoundTrain();
    t.Tick();
    EXPECT_EQ(player->clipName(), "train");
    EXPECT_TRUE(player->isPlaying());
    final->PlaySoundBrakeTrain();
    t.Tick();
    EXPECT_EQ(player->clipName(), "brake") << "one clip voice: the brake took the train's place";
    EXPECT_TRUE(player->isPlaying());
    final->StopPlaySoundTrain();
    t.Tick();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(t.Count("sound", {{"call", "PlaySound"}, {"nr", 3}}), 1);
    EXPECT_EQ(t.Count("sound", {{"call", "PlaySound"}, {"nr", 4}}), 1);
    // Just the explicit stop is traced. The change from train to brake goes through PlaySound
    // alone, without a stop in between.
    EXPECT_EQ(t.Count("sound", {{"call", "StopPlaySound"}}), 1);
}
