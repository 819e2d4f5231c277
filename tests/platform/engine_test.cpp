// The object model and the frame: lifecycle order, deferred destruction,
// timed sequences on exact frames, delayed calls and activation.
#include "harness.h"
#include "platform/audio/mixer.h"
#include "platform/core/library.h"

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {
// Shared by every probe in the process, so a test clears it before it starts to count.
std::vector<std::string> g_log;

class Probe : public sp::Component {
  public:
    std::string id;
    void Awake() override { g_log.push_back(id + ":awake"); }
    void OnEnable() override { g_log.push_back(id + ":enable"); }
    void Start() override { g_log.push_back(id + ":start"); }
    void Update() override { ++updates; }
    void OnDisable() override { g_log.push_back(id + ":disable"); }
    // The callback runs after the probe's own entry is logged and while the destruction pass is
    // still going on, which lets a test look at the engine halfway through.
    void OnDestroy() override {
        g_log.push_back(id + ":destroy");
        if (whenDestroyed) whenDestroyed();
    }
    std::function<void()> whenDestroyed;
    // The "@" and frame number mark entries that depend on time; the test of waits picks them out
    // by that character.
    void Ping() { g_log.push_back(id + ":ping@" + std::to_string(sp::engine().frame())); }
    sp::Routine Waits(float s) {
        co_await sp::Wait{s};
        g_log.push_back(id + ":resumed@" + std::to_string(sp::engine().frame()));
    }
    int updates = 0;
};

// Registers Probe with its "Ping" operation on first use only, since several tests in the same
// process call this.
Probe* AddProbe(sp::SceneObject* o, const std::string& id) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        sp::Registry::Get().Add<Probe>("Probe").Op("Ping", &Probe::Ping);
    }
    // Awake and OnEnable run inside this call, before the caller can set `id`. That is why their
    // entries begin with a bare colon.
    auto* p = o->AddComponent<Probe>();
    return p;
}
} // namespace

TEST(Engine, LifecycleDestructionAndActivation) {
    Harness h(FixtureRoot("slot"));
    g_log.clear();
    auto* o = h.engine->CreateObject("A");
    Probe* p = AddProbe(o, "");
    p->id = "a"; // set after Awake ran: Awake logged ":awake"
    h.Tick();
    h.Tick();
    // Start and the first Update fall in the same tick, so two ticks give two updates.
    EXPECT_EQ(p->updates, 2);
    o->SetActive(false);
    h.Tick();
    EXPECT_EQ(p->updates, 2);
    o->SetActive(true);
    // A handle that turns false once the component is freed, so it can be tested after the
    // destruction, when the raw `p` may no longer be used.
    sp::Ref<Probe> ref = p->ref<Probe>();
    // Only marks the object. OnDisable, OnDestroy and the freeing wait for the tick below.
    h.engine->Destroy(o);
    EXPECT_TRUE(ref) << "alive until the end of the frame";
    h.Tick();
    EXPECT_FALSE(ref);
    // Switching the object back on logs a second enable but no second start: Start runs once in a
    // component's life. Destruction disables an active component before it destroys it.
    std::vector<std::string> want = {":awake",   ":enable",   "a:start",  "a:disable",
                                     "a:enable", "a:disable", "a:destroy"};
    EXPECT_EQ(g_log, want);
}

// Objects destroyed in one frame go one after another in the order asked:
// each with all below it through OnDisable, then OnDestroy, and freed before
// the next one's turn; the hierarchy keeps its order.
TEST(Engine, ObjectsDestroyedTogetherGoInOrderEachWhollyBeforeTheNext) {
    Harness h(FixtureRoot("slot"));
    g_log.clear();
    std::vector<sp::SceneObject*> roots;
    // Six roots r0 to r5 with two children each; c31 is the second child of r3.
    for (int i = 0; i < 6; ++i) {
        sp::SceneObject* r = h.engine->CreateObject("r" + std::to_string(i));
        AddProbe(r, "")->id = r->name;
        for (int k = 0; k < 2; ++k)
            AddProbe(h.engine->CreateObject("c" + std::to_string(i) + std::to_string(k), r), "")->id =
                "c" + std::to_string(i) + std::to_string(k);
        roots.push_back(r);
    }
    // Lets every Start run, so that after the clear below the log holds destruction entries only.
    h.Tick();
    g_log.clear();
    // Taken before anything is destroyed, because the callback reads them when their objects have
    // been freed.
    sp::Ref<sp::SceneObject> r1 = roots[1]->ref(), c00 = roots[0]->children()[0]->ref();
    bool sawOrder = false;
    // Set on c31, the last object destroyed in r3's turn. At that point r4 still waits for its own
    // turn, yet Find already passes over it, while r5, which nobody asked to destroy, is found
    // with both its children.
    roots[3]->children()[1]->GetComponent<Probe>()->whenDestroyed = [&] {
        // r1 and c00 went before r3, r4 goes after it.
        sawOrder = !r1 && !c00 && h.engine->Find("r4") == nullptr && h.engine->Find("r5") != nullptr;
        sp::SceneObject* r5 = h.engine->Find("r5");
        sawOrder = sawOrder && r5 && r5->children().size() == 2;
    };
    h.engine->Destroy(roots[1]);
    h.engine->Destroy(roots[0]->children()[0]);
    h.engine->Destroy(roots[3]);
    h.engine->Destroy(roots[3]->children()[0]); // already going with r3
    h.engine->Destroy(roots[0]->children()[1]);
    h.engine->Destroy(roots[4]);
    h.Tick();
    // Within one turn every OnDisable of the subtree comes before its first OnDestroy, parent
    // first in both. c30 appears once although it was asked for separately, and c01 keeps its
    // place after r3.
    const std::vector<std::string> want = {
        "r1:disable",  "c10:disable", "c11:disable", "r1:destroy",  "c10:destroy", "c11:destroy",
        "c00:disable", "c00:destroy", "r3:disable",  "c30:disable", "c31:disable", "r3:destroy",
        "c30:destroy", "c31:destroy", "c01:disable", "c01:destroy", "r4:disable",  "c40:disable",
        "c41:disable", "r4:destroy",  "c40:destroy", "c41:destroy"};
    EXPECT_EQ(g_log, want);
    EXPECT_TRUE(sawOrder);
    std::vector<std::string> left;
    h.engine->ForEachObject([&](sp::SceneObject& o) { left.push_back(o.name); });
    EXPECT_EQ(left, (std::vector<std::string>{"r0", "r2", "c20", "c21", "r5", "c50", "c51"}));
    ASSERT_EQ(h.engine->roots().size(), 3u);
    EXPECT_EQ(h.engine->roots()[1]->name, "r2");
    // Leaving the scene takes the rest in hierarchy order.
    g_log.clear();
    // Seven objects are left, each with one disable and one destroy entry, which makes 14.
    ASSERT_TRUE(h.Load(0));
    EXPECT_EQ(g_log.size(), 14u);
    EXPECT_EQ(g_log.front(), "r0:disable");
    EXPECT_EQ(g_log.back(), "c51:destroy");
}

TEST(Engine, WaitsLandOnExactFramesAndEndWithTheirComponent) {
    Harness h(FixtureRoot("slot"));
    g_log.clear();
    auto* o = h.engine->CreateObject("A");
    Probe* p = AddProbe(o, "p");
    p->id = "p";
    // The waits count from frame 0 at 60 ticks a second: 2.25 s resumes at frame 135, 0.5 s at 30,
    // and the delayed call after 1 s comes at 60.
    p->StartRoutine(p->Waits(2.25f)); // 135 ticks; adding 1/60 would land a frame late
    p->StartRoutine(p->Waits(0.5f));
    p->Invoke("Ping", 1.0f);
    auto* q = AddProbe(h.engine->CreateObject("B"), "q");
    q->id = "q";
    q->StartRoutine(q->Waits(1.0f));
    h.Tick();
    // By now q's routine is suspended in its wait. It was due at frame 60, well within the 201
    // ticks, so its absence from the list shows that it ended with its component.
    h.engine->Destroy(&q->gameObject());
    for (int i = 0; i < 200; ++i)
        h.Tick();
    std::vector<std::string> resumed;
    for (auto& l : g_log)
        if (l.find('@') != std::string::npos) resumed.push_back(l);
    EXPECT_EQ(resumed, (std::vector<std::string>{"p:resumed@30", "p:ping@60", "p:resumed@135"}));
}

TEST(Engine, CloneKeepsTheTemplatesLocalPlacementUnderItsParent) {
    Harness h(FixtureRoot("slot"));
    h.Load(1);
    sp::SceneObject* slot = h.engine->Find("POS2");
    auto tmpl = h.engine->library().LoadTemplate("templates/item.json");
    sp::SceneObject* clone = h.engine->Instantiate(tmpl, &slot->transform);
    EXPECT_EQ(clone->name, "Item(Clone)");
    EXPECT_EQ(clone->parent(), slot);
    EXPECT_EQ(clone->transform.position(), slot->transform.position());
    slot->transform.localScale = {2, 2, 1};
    slot->transform.localRotation = 90;
    clone->transform.localPosition = {1, 0, 0};
    // The offset {1, 0, 0} is scaled by 2 to {2, 0, 0}, and a quarter turn makes that {0, 2, 0}.
    // The clone thus sits 2 above the slot with x unchanged.
    sp::Vec3 w = clone->transform.position();
    EXPECT_NEAR(w.x, slot->transform.position().x, 1e-4);
    EXPECT_NEAR(w.y, slot->transform.position().y + 2, 1e-4);
    // Setting a world position has to undo the parent's turn and scale to get the local one;
    // reading it back checks the round trip.
    clone->transform.SetPosition({5, 6, 0});
    EXPECT_NEAR(clone->transform.position().x, 5, 1e-4);
    EXPECT_NEAR(clone->transform.position().y, 6, 1e-4);
}

TEST(Random, BoundedDrawsAreHalfOpenAndRepeatable) {
    sp::Random a(42), b(42);
    bool sawZero = false, sawTwo = false;
    for (int i = 0; i < 1000; ++i) {
        int v = a.Range(0, 3);
        EXPECT_EQ(v, b.Range(0, 3));
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        sawZero |= v == 0;
        sawTwo |= v == 2;
        float f = a.Range(0.25f, 0.5f);
        // The result is dropped, but the draw must be made: `b` has to use up as much of its
        // sequence as `a`, or the next integers would differ.
        b.Range(0.25f, 0.5f);
        EXPECT_GE(f, 0.25f);
        EXPECT_LE(f, 0.5f);
    }
    EXPECT_TRUE(sawZero && sawTwo);
    // An empty range gives its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    // The generator is fixed by the standard: these are the same under every library.
    sp::Random c(1);
    EXPECT_EQ(c.Range(0, 1000000), 417115);
}

TEST(Engine, DestroyingTheEngineStopsWhatIsLiveAndLeavesNothingInTheMixer) {
    for (bool persistent : {false, true}) {
        SCOPED_TRACE(persistent ? "a persistent player" : "a player of the scene");
        // Declared outside the inner block so that it outlives the engine, whose destructor still
        // has to stop the voice in it.
        sp::Mixer mixer(48000);
        mixer.AddClip("hum", sp::PcmClip{48000, 1, std::vector<float>(48000, 0.25f)});
        mixer.SetRecording(true);
        std::vector<float> out;
        // Kept only to compare addresses; the component it points to is gone by the time of the
        // check.
        const void* player = nullptr;
        {
            Harness h(FixtureRoot("engine"));
            h.engine->SetAudioBackend(&mixer);
            ASSERT_TRUE(h.Load(3));
            sp::SceneObject* music = h.engine->Find("Music");
            // Moves the player out of the scene's ownership, so its voice must be stopped by the
            // end of the engine and not by the end of the scene.
            if (persistent) h.engine->DontDestroyOnLoad(music);
            player = music->GetComponent<sp::AudioSource>();
            h.Run(2);
            // 4800 frames at 48000 Hz are 0.1 s of sound.
            mixer.Render(4800, out);
            ASSERT_EQ(mixer.voiceCount(), 1) << "the looping voice sounds";
        }
        mixer.Render(4800, out); // its fade-out
        EXPECT_EQ(mixer.voiceCount(), 0);
        auto events = mixer.TakeEvents();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().player, player);
        EXPECT_EQ(events.back().kind, sp::Mixer::VoiceEvent::Stopped);
    }
}
