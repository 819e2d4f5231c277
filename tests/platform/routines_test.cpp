// Timed sequences that end themselves while they run, and delayed calls and
// waits of no time: when each is due and how often it runs in one tick.
#include "harness.h"

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

// A global and not a member, because one case destroys the component that writes to it. Tests that
// read it clear it first, and the order of the entries is part of what they check.
std::vector<std::string> g_steps;

/// How a routine ends itself in the middle of a step.
enum class SelfStop { DeactivatesItsObject, DeactivatesItsParent, StopsAllRoutines, DestroysItsObject };

class SelfStopper : public sp::Component {
  public:
    SelfStop how = SelfStop::DeactivatesItsObject;
    bool waitFirst = false;
    // With waitFirst false the stop comes inside StartRoutine on frame 0, otherwise inside a tick
    // on frame 30. The engine has to cope with a routine being ended while it is running in both
    // places.
    sp::Routine EndsItself() {
        if (waitFirst) co_await sp::Wait(0.5f);
        g_steps.push_back("before@" + std::to_string(sp::engine().frame()));
        switch (how) {
        case SelfStop::DeactivatesItsObject:
            gameObject().SetActive(false);
            break;
        case SelfStop::DeactivatesItsParent:
            gameObject().parent()->SetActive(false);
            break;
        case SelfStop::StopsAllRoutines:
            StopAllRoutines();
            break;
        case SelfStop::DestroysItsObject:
            // From here on the routine uses only its local, the global list and the engine, and no
            // member of its own component.
            sp::engine().Destroy(&gameObject());
            break;
        }
        // The step runs on to its next wait; its locals must still be there.
        std::string local = "after@" + std::to_string(sp::engine().frame());
        g_steps.push_back(local);
        // The ended routine must be dropped at this wait. If it were kept, "resumed" would follow
        // 30 frames later, on frame 30 or 60, well within the two seconds the test runs.
        co_await sp::Wait(0.5f);
        g_steps.push_back("resumed");
    }
    // Due on frame 60, later than each stop, so its entry appears only if the stop missed it.
    sp::Routine Sibling() {
        co_await sp::Wait(1.0f);
        g_steps.push_back("sibling");
    }
};

class Again : public sp::Component {
  public:
    float delaySeconds = 0;
    int calls = 0;
    // Asks for itself again from within the delayed call, which shows whether a new call that is
    // due at once can run in the same tick.
    void Call() {
        ++calls;
        // Bounded, so a loop that never leaves the tick still ends the test.
        if (calls < 1000) Invoke("Call", delaySeconds);
    }
    void Logged() { g_steps.push_back("invoke@" + std::to_string(sp::engine().frame())); }
    sp::Routine Waits(float seconds) {
        co_await sp::Wait(seconds);
        g_steps.push_back("wait@" + std::to_string(sp::engine().frame()));
    }
};

// Call and Logged are registered as operations because Invoke looks them up by name. The routines
// are started directly and need no name.
void RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    sp::Registry::Get().Add<SelfStopper>("SelfStopper");
    sp::Registry::Get().Add<Again>("Again").Op("Call", &Again::Call).Op("Logged", &Again::Logged);
}

} // namespace

TEST(Routines, ARoutineThatEndsItselfRunsToItsNextWaitAndIsNeverResumed) {
    struct Case {
        SelfStop how;
        bool waitFirst;
        const char* name;
    };
    const Case cases[] = {
        {SelfStop::DeactivatesItsObject, false, "switches its object off in its first step"},
        {SelfStop::DeactivatesItsObject, true, "switches its object off after a wait"},
        {SelfStop::DeactivatesItsParent, true, "switches its parent off after a wait"},
        {SelfStop::StopsAllRoutines, false, "stops all routines in its first step"},
        {SelfStop::StopsAllRoutines, true, "stops all routines after a wait"},
        {SelfStop::DestroysItsObject, true, "destroys its object after a wait"},
    };
    RegisterTypes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(FixtureRoot("engine"));
        g_steps.clear();
        sp::SceneObject* parent = h.engine->CreateObject("Parent");
        sp::SceneObject* o = h.engine->CreateObject("Stopper", parent);
        auto* s = o->AddComponent<SelfStopper>();
        s->how = c.how;
        s->waitFirst = c.waitFirst;
        // Started first, so that it is already waiting when the other routine stops everything in
        // its first step.
        s->StartRoutine(s->Sibling());
        s->StartRoutine(s->EndsItself());
        h.Run(2);
        // Half a second from frame 0 is 30 ticks. Both entries carry the same frame, as no wait
        // lies between them.
        const std::string at = std::to_string(c.waitFirst ? 30 : 0);
        EXPECT_EQ(g_steps, (std::vector<std::string>{"before@" + at, "after@" + at}))
            << "no resume after the stop, and the sibling routine of the object ended too";
    }
}

TEST(Routines, ADelayedCallOfNoTimeRunsOncePerTick) {
    RegisterTypes();
    // Zero, a negative time and 0.001 s, which is 0.06 of a tick, must all behave alike: due on
    // the next frame, not on the current one.
    for (float delay : {0.0f, -1.0f, 0.001f}) {
        SCOPED_TRACE(delay);
        Harness h(FixtureRoot("engine"));
        auto* a = h.engine->CreateObject("A")->AddComponent<Again>();
        a->delaySeconds = delay;
        a->Invoke("Call", delay); // on frame 0: due on frame 1
        h.Tick();
        EXPECT_EQ(a->calls, 0);
        for (int tick = 1; tick <= 60; ++tick) {
            h.Tick();
            // The tick of frame n must bring the count to n. If repeated calls were served within
            // one tick, the count would run up to the bound of 1000 at once.
            ASSERT_EQ(a->calls, tick) << "a call made by a delayed call waits for the next tick";
        }
    }
}

TEST(Routines, WaitsAndDelayedCallsOfTheSameTimeAreDueOnTheSameFrame) {
    RegisterTypes();
    // Seconds to the frame they are due on, started on frame 0.
    const std::pair<float, int64_t> cases[] = {{0, 1},       {-2, 1},     {0.001f, 1},  {1.0f / 60, 1},
                                               {0.5f, 30},   {1.0f, 60},  {3.05f, 183}, {2.25f, 135},
                                               {0.0249f, 1}, {0.0251f, 2}};
    for (auto [seconds, due] : cases) {
        SCOPED_TRACE(seconds);
        Harness h(FixtureRoot("engine"));
        g_steps.clear();
        auto* a = h.engine->CreateObject("A")->AddComponent<Again>();
        a->StartRoutine(a->Waits(seconds));
        a->Invoke("Logged", seconds);
        // 240 ticks, enough for the longest case, which is due on frame 183.
        h.Run(4);
        const std::string at = std::to_string(due);
        // The order is checked as well: on a shared frame the wait comes before the delayed call.
        EXPECT_EQ(g_steps, (std::vector<std::string>{"wait@" + at, "invoke@" + at}));
        // Zero and negative times convert to 0 ticks, though what they start is still due on frame
        // 1. The step to the next frame is thus not part of the conversion.
        EXPECT_EQ(sp::TicksForSeconds(seconds), seconds > 0 ? due : 0);
    }
}
