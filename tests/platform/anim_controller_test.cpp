// Animation controllers with keyframed clips, on the fixture tests/fixtures/anim:
// a "Robot" with a looping idle clip (file), a one-shot wave clip (inline)
// whose end leads back to Idle, and a sleep state reached from Idle only.
#include "harness.h"
#include "platform/anim/animator.h"
#include "platform/core/library.h"
#include "platform/render/sprite.h"

#include <nlohmann/json.hpp>

using testing_support::FixtureRoot;
using testing_support::Harness;
using testing_support::ProjectRoot;

namespace {

std::vector<std::string> g_calls; // "id:kind:arg@frame" for every operation an event called

class AnimProbe : public sp::Component {
  public:
    std::string id;
    void PingInt(int v) { Note("int:" + std::to_string(v)); }
    void PingFloat(float v) { Note("float:" + sp::JsonNumber(v)); }
    void PingText(const std::string& v) { Note("text:" + v); }

  private:
    void Note(const std::string& what) {
        g_calls.push_back(id + ":" + what + "@" + std::to_string(sp::engine().frame()));
    }
};

std::unique_ptr<Harness> RobotScene() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        sp::Registry::Get()
            .Add<AnimProbe>("AnimProbe")
            .Field("id", &AnimProbe::id)
            .Op("PingInt", &AnimProbe::PingInt)
            .Op("PingFloat", &AnimProbe::PingFloat)
            .Op("PingText", &AnimProbe::PingText);
    }
    g_calls.clear();
    auto h = std::make_unique<Harness>(FixtureRoot("anim"));
    h->Load(0);
    return h;
}

sp::Animator& RobotAnimator(Harness& h) {
    return *h.engine->Find("Robot")->GetComponent<sp::Animator>();
}

void RunTicks(Harness& h, int n) {
    for (int i = 0; i < n; ++i)
        h.Tick();
}

/// "state Idle@0", "event PingText@59": the states entered and the events fired, with their frames.
std::vector<std::string> Story(const Harness& h) {
    std::vector<std::string> out;
    for (const std::string& line : h.lines) {
        auto j = nlohmann::json::parse(line);
        std::string ev = j["ev"];
        if (ev != "state" && ev != "anim_event") continue;
        out.push_back((ev == "state" ? "state " : "event ") + j["name"].get<std::string>() + "@" +
                      std::to_string(j["frame"].get<int>()));
    }
    return out;
}

// The script both state-machine tests play: idle for 110 ticks, wave (with a
// sleep trigger waiting for Idle), then wave from Sleep and an early Play.
void PlayScript(Harness& h) {
    sp::Animator& a = RobotAnimator(h);
    RunTicks(h, 110);
    a.SetTrigger("wave");
    h.Tick();              // frame 110
    a.SetTrigger("sleep"); // only from Idle: waits for the end of the wave
    RunTicks(h, 31);       // frames 111..141
    a.SetTrigger("wave");  // from any state, Sleep included
    h.Tick();              // frame 142
    a.Play("Idle");        // cuts the wave short; Idle's events at 0 fire at the next step
    RunTicks(h, 2);        // frames 143, 144
}

} // namespace

TEST(AnimController, TriggersAnyTransitionsClipEndsAndTagsAreDeterministic) {
    auto h = RobotScene();
    sp::Animator& a = RobotAnimator(*h);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_TRUE(a.IsTag("Calm"));
    RunTicks(*h, 110);
    a.SetTrigger("wave");
    EXPECT_TRUE(a.HasTrigger("wave"));
    h->Tick();
    EXPECT_EQ(a.currentState(), "Wave");
    EXPECT_EQ(a.currentStateTag(), "Busy");
    EXPECT_FALSE(a.HasTrigger("wave")) << "a transition uses up its trigger";
    a.SetTrigger("sleep");
    RunTicks(*h, 29); // frames 111..139: the wave's 0.5 s are not over yet
    EXPECT_EQ(a.currentState(), "Wave");
    EXPECT_TRUE(a.HasTrigger("sleep")) << "no transition from Wave uses it";
    h->Tick(); // frame 140: end of the one-shot clip
    EXPECT_EQ(a.currentState(), "Idle");
    h->Tick(); // frame 141: the waiting trigger takes Idle on to Sleep
    EXPECT_EQ(a.currentState(), "Sleep");
    EXPECT_TRUE(a.IsTag("Finished"));
    EXPECT_FALSE(a.HasTrigger("sleep"));
    a.SetTrigger("sleep");
    a.ResetTrigger("sleep");
    RunTicks(*h, 5);
    EXPECT_EQ(a.currentState(), "Sleep");
    EXPECT_FALSE(a.HasTrigger("sleep"));

    // The whole script twice: the same story, frame for frame, and the same trace.
    auto first = RobotScene();
    PlayScript(*first);
    auto second = RobotScene();
    PlayScript(*second);
    std::vector<std::string> want = {
        "state Idle@0",      "event PingText@0",   "event PingText@59",   "event PingText@59",
        "state Wave@110",    "event PingInt@110",  "event PingFloat@125", "event PingText@140",
        "state Idle@140",    "event PingText@140", "state Sleep@141",     "state Wave@142",
        "event PingInt@142", "state Idle@143",     "event PingText@143",
    };
    EXPECT_EQ(Story(*first), want);
    EXPECT_EQ(first->lines, second->lines);
}

TEST(AnimController, EventsCallTheFirstComponentWithTheOperationOncePerPass) {
    auto h = RobotScene();
    PlayScript(*h);
    // The looping idle clip fires its event at 0 on entry and at each restart, and
    // its end event once per pass; the wave's end event comes before Idle is entered.
    std::vector<std::string> want = {
        "first:text:idle@0",   "first:text:idle-end@59", "first:text:idle@59",
        "first:int:7@110",     "first:float:0.5@125",    "first:text:end@140",
        "first:text:idle@140", "first:int:7@142",        "first:text:idle@143",
    };
    EXPECT_EQ(g_calls, want) << "the second AnimProbe on the object is never called";
    EXPECT_TRUE(h->Traced("anim_event", {{"object", "Robot"}, {"name", "PingFloat"}}));
}

TEST(AnimController, ClipsPoseTheObjectAndItsChildren) {
    auto h = RobotScene();
    sp::SceneObject* robot = h->engine->Find("Robot");
    sp::SceneObject* head =
        robot->transform.GetChild(0) ? &robot->transform.GetChild(0)->gameObject() : nullptr;
    ASSERT_NE(head, nullptr);
    sp::SceneObject* eye = &head->transform.GetChild(0)->gameObject();
    auto* eyeSprite = eye->GetComponent<sp::SpriteRenderer>();
    auto* robotSprite = robot->GetComponent<sp::SpriteRenderer>();

    // Looping idle, 1 s: Head turns 0 -> 10 -> 0 degrees linearly; the eye shuts from 0.8 to 0.9 s.
    RunTicks(*h, 75); // second pass, 0.25 s in
    EXPECT_FLOAT_EQ(head->transform.localRotation, 5.0f);
    RunTicks(*h, 35); // second pass, 0.833 s in
    EXPECT_FLOAT_EQ(head->transform.localRotation, 10.0f * (1.0f - 20.0f / 30.0f));
    EXPECT_EQ(eyeSprite->spriteName(), "eye_shut");
    RunTicks(*h, 5);
    EXPECT_EQ(eyeSprite->spriteName(), "eye_open");

    // Wave, 0.5 s: a relative ease-in-out move of 4 units, alpha down to 0.5 by 0.25 s, the eye
    // switched off until 0.4 s.
    RobotAnimator(*h).SetTrigger("wave");
    h->Tick();
    EXPECT_FALSE(eye->activeSelf());
    RunTicks(*h, 10);
    const float u = 10.0f / 30.0f;
    EXPECT_FLOAT_EQ(robot->transform.localPosition.x, 5.0f + 4.0f * u * u * (3.0f - 2.0f * u));
    EXPECT_FLOAT_EQ(robotSprite->color.a, 1.0f - 0.5f * 10.0f / 15.0f);
    robot->transform.localPosition.y = 10; // moved by someone else: the clip goes on from there
    RunTicks(*h, 5);
    EXPECT_EQ(robot->transform.localPosition.x, 7.0f);
    EXPECT_EQ(robot->transform.localPosition.y, 10.0f);
    EXPECT_EQ(robotSprite->color.a, 0.5f);
    RunTicks(*h, 8);
    EXPECT_FALSE(eye->activeSelf());
    h->Tick();
    EXPECT_TRUE(eye->activeSelf());
    RunTicks(*h, 6); // the end: back in Idle, the relative move is taken off, absolute values stay
    EXPECT_EQ(RobotAnimator(*h).currentState(), "Idle");
    EXPECT_EQ(robot->transform.localPosition.x, 5.0f);
    EXPECT_EQ(robot->transform.localPosition.y, 10.0f);
    EXPECT_EQ(robotSprite->color.a, 0.5f);
    EXPECT_TRUE(eye->activeSelf());
}

TEST(AnimController, HeldPosesStepLikeDrawnAnimationAndEveryKeyLandsOnItsTick) {
    auto h = RobotScene();
    // 15 poses a second: a pose is held for 4 ticks, but the keys at ticks 6 and 9 show on time.
    const auto clip = sp::ParseClip(nlohmann::json::parse(R"({"length": 0.25, "posesPerSecond": 15,
        "tracks": [{"property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 0.1, "value": 6},
                                                     {"time": 0.15, "value": 0}]}]})"),
                                    "c.json", "", h->engine->library());
    struct Case {
        int64_t tick, posed;
    } cases[] = {{0, 0}, {1, 0}, {3, 0},  {4, 4},   {5, 4},   {6, 6},  {7, 6},
                 {8, 8}, {9, 9}, {11, 9}, {12, 12}, {14, 12}, {15, 15}};
    for (const Case& c : cases)
        EXPECT_EQ(clip->PoseTick(c.tick), c.posed) << "tick " << c.tick;
    EXPECT_EQ(sp::ParseClip(nlohmann::json::parse(R"({"length": 1})"), "c.json", "", h->engine->library())
                  ->PoseTick(7),
              7)
        << "without posesPerSecond every tick is a pose";
    try {
        sp::ParseClip(nlohmann::json::parse(R"({"length": 1, "posesPerSecond": 0})"), "c.json", "",
                      h->engine->library());
        ADD_FAILURE() << "accepted 0 poses a second";
    } catch (const sp::LoadError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "c.json: /posesPerSecond: expected a number of poses a second from 1 to 60");
    }
}

TEST(AnimController, IdleClipsShareThePoseFramesAndAKeyBetweenThemStillShows) {
    auto h = RobotScene();
    const auto controller = [&](const char* clip) {
        return sp::ParseController(
            nlohmann::json::parse(std::string(R"({"states": [{"name": "Idle", "clip": )") + clip + "}]}"),
            "c.json", h->engine->library());
    };
    // A slow sway, and a twitch that lasts one tick (7 to 8), between two pose frames.
    const auto sway =
        controller(R"({"length": 1, "loop": true, "idle": true, "tracks": [{"property": "rotation",
        "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 30}, {"time": 1, "value": 0}]}]})");
    const auto twitch =
        controller(R"({"length": 0.5, "loop": true, "idle": true, "tracks": [{"property": "rotation",
        "ease": "step", "keys": [{"time": 0, "value": 0}, {"time": 0.1167, "value": 5}, {"time": 0.1333, "value": 0}]}]})");
    RunTicks(*h, 3);
    sp::SceneObject* a = h->engine->CreateObject("A");
    sp::SceneObject* b = h->engine->CreateObject("B");
    a->AddComponent<sp::Animator>()->SetController(sway);
    RunTicks(*h, 2); // the two start at different frames
    b->AddComponent<sp::Animator>()->SetController(twitch);
    float lastA = a->transform.localRotation, lastB = b->transform.localRotation;
    std::vector<int64_t> changedA, changedB;
    std::vector<int64_t> twitchShown;
    for (int i = 0; i < 120; ++i) {
        const int64_t frame = h->engine->frame();
        h->Tick();
        if (a->transform.localRotation != lastA) changedA.push_back(frame);
        if (b->transform.localRotation != lastB) changedB.push_back(frame);
        if (b->transform.localRotation != lastB && b->transform.localRotation == 5)
            twitchShown.push_back(frame);
        lastA = a->transform.localRotation, lastB = b->transform.localRotation;
    }
    EXPECT_GE(changedA.size(), 20u) << "the sway moves";
    for (int64_t f : changedA)
        EXPECT_EQ(f % sp::Engine::kPoseTicks, 0) << "sway changed on frame " << f;
    for (int64_t f : changedB)
        EXPECT_EQ(f % sp::Engine::kPoseTicks, 0) << "twitch changed on frame " << f;
    // Four passes of the twitch: each shows, for one pose frame.
    EXPECT_EQ(twitchShown.size(), 4u);
    try {
        controller(R"({"length": 1, "idle": true, "posesPerSecond": 15})");
        ADD_FAILURE() << "accepted an idle clip with poses of its own";
    } catch (const sp::LoadError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "c.json: /states/0/clip/posesPerSecond: an idle clip shows its poses on "
                  "the shared pose clock");
    }
}

TEST(AnimController, ASlowIdleClipTakesTheSamePosesAndSaysWhichCanWaitButItsKeys) {
    auto h = RobotScene();
    const auto controller = [&](const char* slow) {
        return sp::ParseController(
            nlohmann::json::parse(
                std::string(R"({"states": [{"name": "Idle", "clip": {"length": 1, "loop": true,
            "idle": true, )") +
                slow + R"("tracks": [{"property": "rotation", "keys": [{"time": 0, "value": 0},
            {"time": 0.25, "value": 30}, {"time": 1, "value": 0}]}]}}]})"),
            "c.json", h->engine->library());
    };
    h->engine->Find("Robot")->SetActive(false); // its own clip poses every tick
    // Alone, a slow one says which poses are slow: all but those landing a key (0.25 s, the loop's end).
    h->engine->CreateObject("Slow")->AddComponent<sp::Animator>()->SetController(
        controller(R"("slow": true, )"));
    std::vector<int64_t> slowFrames, otherFrames;
    for (int i = 0; i < 120; ++i) {
        const int64_t frame = h->engine->frame();
        h->Tick();
        (h->engine->onlySlowPoses() ? slowFrames : otherFrames).push_back(frame);
    }
    EXPECT_GT(slowFrames.size(), 15u);
    for (int64_t f : slowFrames)
        EXPECT_EQ(f % sp::Engine::kPoseTicks, 0) << "a slow pose off the pose clock at " << f;
    EXPECT_LT(slowFrames.size(), 24u) << "the keys landed are not slow";
    // With one not slow moving, no tick's poses are all slow; slow or not, the poses are the same.
    sp::SceneObject* a = h->engine->CreateObject("A");
    sp::SceneObject* b = h->engine->CreateObject("B");
    a->AddComponent<sp::Animator>()->SetController(controller(""));
    b->AddComponent<sp::Animator>()->SetController(controller(R"("slow": true, )"));
    for (int i = 0; i < 120; ++i) {
        h->Tick();
        EXPECT_FALSE(h->engine->onlySlowPoses());
        EXPECT_EQ(a->transform.localRotation, b->transform.localRotation);
    }
    try {
        sp::ParseClip(nlohmann::json::parse(R"({"length": 1, "slow": true})"), "c.json", "",
                      h->engine->library());
        ADD_FAILURE() << "accepted a slow clip that is not idle";
    } catch (const sp::LoadError& e) {
        EXPECT_EQ(std::string(e.what()), "c.json: /slow: only an idle clip is slow");
    }
}

TEST(AnimController, BadClipsGiveOneClearError) {
    auto h = RobotScene();
    std::string err;
    EXPECT_FALSE(h->engine->LoadSceneNow(1, &err));
    EXPECT_EQ(err, "scenes/bad-clip.json: /objects/0/components/0/controller: bad animation controller: "
                   "scenes/animations/bad-robot.json: /states/1/clip: bad clip: "
                   "scenes/animations/clips/bad-blink.json: /tracks/0/keys/1/value: "
                   "expected an array of 2 numbers (local x, y)");
    EXPECT_NE(h->engine->Find("Robot"), nullptr) << "the running scene stays";

    // Faults of inline clips, each with the JSON path of the fault.
    struct Case {
        const char* clip;
        const char* message;
    } cases[] = {
        {R"({"tracks": []})", "/states/0/clip/length: expected the clip's length in seconds"},
        {R"({"length": 1, "tracks": [{"property": "colour", "keys": [{"time": 0, "value": 1}]}]})",
         "/states/0/clip/tracks/0/property: expected one of position, scale"},
        {R"({"length": 1, "tracks": [{"property": "rotation", "keys": [{"time": 0.1, "value": 1},
            {"time": 0.105, "value": 2}]}]})",
         "/states/0/clip/tracks/0/keys/1/time: expected a later time than the key before"},
        {R"({"length": 1, "tracks": [{"property": "rotation", "keys": [{"time": 1.5, "value": 1}]}]})",
         "/states/0/clip/tracks/0/keys/0/time: expected a time within the clip's length"},
        // 1e300 s once passed the length check (llround gave INT64_MIN); an hour is the longest.
        {R"({"length": 1, "tracks": [{"property": "rotation", "keys": [{"time": 1e300, "value": 1}]}]})",
         "/states/0/clip/tracks/0/keys/0/time: expected a time in seconds from 0 to 3600"},
        {R"({"length": 1, "events": [{"time": 1e300, "name": "PingInt", "int": 1}]})",
         "/states/0/clip/events/0/time: expected a time in seconds from 0 to 3600"},
        {R"({"length": 3601, "tracks": []})", "/states/0/clip/length: expected the clip's length in seconds"},
        {R"({"length": 1, "tracks": [{"path": "Eye", "property": "sprite", "keys": [{"time": 0, "value": "nope"}]}]})",
         "/states/0/clip/tracks/0/keys/0/value: expected a sprite name"},
        {R"({"length": 1, "tracks": [{"property": "alpha", "relative": true, "keys": [{"time": 0, "value": 1}]}]})",
         "/states/0/clip/tracks/0/relative: only position, scale and rotation tracks can be relative"},
        {R"({"length": 1, "tracks": [{"property": "active", "keys": [{"time": 0, "value": false}]}]})",
         "/states/0/clip/tracks/0/path: an active track must name a child"},
        {R"({"length": 1, "tracks": [{"property": "scale", "ease": "bounce", "keys": [{"time": 0, "value": 1}]}]})",
         "/states/0/clip/tracks/0/ease: expected \"linear\", \"ease-in-out\" or \"step\""},
        {R"({"length": 1, "events": [{"time": 0.5, "name": "PingNobody"}]})",
         "/states/0/clip/events/0/name: no component type has an operation 'PingNobody'"},
        {R"({"length": 1, "events": [{"time": 0.5, "name": "PingInt", "int": 1, "string": "x"}]})",
         "/states/0/clip/events/0: expected at most one argument"},
        {R"("animations/clips/none.json")",
         "/states/0/clip: bad clip: scenes/animations/clips/none.json: cannot open the file"},
        {R"("../assets/sprites.json")", "/states/0/clip: bad clip: scenes/../assets/sprites.json: path"},
    };
    for (const Case& c : cases) {
        auto j = nlohmann::json::parse(std::string(R"({"states": [{"name": "A", "clip": )") + c.clip + "}]}");
        try {
            sp::ParseController(j, "c.json", h->engine->library());
            ADD_FAILURE() << "accepted " << c.clip;
        } catch (const sp::LoadError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(std::string("c.json: ") + c.message, 0), 0u)
                << "got: " << e.what();
        }
    }
}

TEST(AnimController, SlotPadsHopInPlaceWhenAPictureIsDealt) {
    Harness h(ProjectRoot());
    h.Load(1);
    sp::SceneObject* pos1 = h.engine->Find("POS1");
    ASSERT_NE(pos1, nullptr);
    const sp::Vec3 rest = pos1->transform.localPosition;
    const sp::Vec3 restScale = pos1->transform.localScale;
    auto& anim = *pos1->GetComponent<sp::Animator>();
    int guard = 0;
    while (anim.currentState() != "PosMove" && ++guard < 200)
        h.Tick();
    ASSERT_EQ(anim.currentState(), "PosMove");
    RunTicks(h, 9); // 0.15 s: top of the hop, stretched
    EXPECT_EQ(pos1->transform.localPosition.x, rest.x);
    EXPECT_FLOAT_EQ(pos1->transform.localPosition.y, rest.y + 3.0f);
    EXPECT_FLOAT_EQ(pos1->transform.localScale.y, restScale.y * 1.1f);
    RunTicks(h, 9); // 0.3 s: landed, back in Idle exactly where it was
    EXPECT_EQ(anim.currentState(), "Idle");
    EXPECT_EQ(pos1->transform.localPosition, rest);
    EXPECT_EQ(pos1->transform.localScale, restScale);
}
