// Errors that reach the tick: an exception in a component's code or a load
// error from cloning a template whose files went bad after the caches were
// cleared is one logged line and the scene goes on; a scene that fails while
// it is set up gives way to the start scene.
#include "app/headless/runner.h"
#include "harness.h"
#include "platform/core/library.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

// Scene 1 of the fixture holds one of these on the object 'Spawner'. Its update count tells the
// tests whether the rest of the scene kept ticking after an error elsewhere.
class Spawner : public sp::Component {
  public:
    sp::Template prefab;
    int updates = 0;
    void Update() override { ++updates; }
    void Spawn() { sp::engine().Instantiate(prefab, &transform()); }
    // The clone is made after the wait, so a load error leaves the routine from inside a tick and
    // not from the test's own call. The -1000 is a marker: had the routine gone on after the
    // throw, the count of 61 checked later would be far off.
    sp::Routine SpawnLater() {
        co_await sp::Wait(0.5f);
        Spawn();
        updates = -1000; // not reached
    }
};

class Thrower : public sp::Component {
  public:
    bool inUpdate = false;
    int updates = 0;
    void Update() override {
        ++updates;
        if (inUpdate) throw std::runtime_error("the update broke");
    }
    // With 0 seconds the wait is skipped and the throw comes in the routine's first step, which
    // runs inside StartRoutine. With 0.5 it comes when a tick resumes the routine.
    sp::Routine ThrowsAfter(float seconds) {
        if (seconds > 0) co_await sp::Wait(seconds);
        throw std::logic_error("the routine broke");
    }
    // Counts before it waits, so the first count is made by StartRoutine itself. The tick of frame
    // 0 does not resume it, and 61 ticks therefore give 1 + 60 = 61.
    sp::Routine Ticks() {
        for (;;) {
            ++ticks;
            co_await sp::NextFrame();
        }
    }
    int ticks = 0;
};

class ThrowsOnStart : public sp::Component {
  public:
    void Start() override { throw std::runtime_error("set-up broke"); }
};

// Each test calls this before it builds its Harness, because scene data and Invoke find types and
// operations by these names. The static flag keeps a second test in the same process from
// registering them again.
void RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    sp::Registry::Get()
        .Add<Spawner>("Spawner")
        .Field("prefab", &Spawner::prefab)
        .Op("Spawn", &Spawner::Spawn);
    // As a registered field, inUpdate can be set by scene data. The headless run at the end
    // depends on that: no code there sets it, yet Update throws.
    sp::Registry::Get().Add<Thrower>("Thrower").Field("inUpdate", &Thrower::inUpdate);
    sp::Registry::Get().Add<ThrowsOnStart>("ThrowsOnStart");
}

/// A copy of the "engine" fixture that a test may spoil.
struct FixtureCopy {
    FixtureCopy() {
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for the cases within one process.
        root = std::filesystem::temp_directory_path() /
               ("sortplay-errors-" + std::to_string(getpid()) + "-" + std::to_string(++made));
        // Clears what an earlier process with the same id may have left, so the copy starts from
        // an empty place.
        std::filesystem::remove_all(root);
        std::filesystem::copy(FixtureRoot("engine"), root, std::filesystem::copy_options::recursive);
    }
    ~FixtureCopy() { std::filesystem::remove_all(root); }
    // Opening the stream truncates the file, so nothing of the old content stays. The temporary
    // stream closes at the end of the statement, and the bad text is on disk before the next load.
    void Spoil(const std::string& rel) { std::ofstream(root / rel) << "{ not json"; }
    std::filesystem::path root;
    static inline int made = 0;
};

} // namespace

TEST(Errors, AnExceptionInARoutineOrAnUpdateIsOneLogLineAndTheSceneGoesOn) {
    RegisterTypes();
    struct Case {
        const char* name;
        float routineSeconds; // < 0: no throwing routine
        bool inUpdate;
        const char* expected;
    };
    const Case cases[] = {
        {"a routine in its first step", 0, false, "a timed sequence of Thrower on 'T': the routine broke"},
        {"a routine after a wait", 0.5f, false, "a timed sequence of Thrower on 'T': the routine broke"},
        {"an update", -1, true, "Update of Thrower on 'T': the update broke"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(FixtureRoot("engine"));
        h.Load(1);
        std::vector<std::string> reported;
        h.engine->onError = [&](const std::string& text) { reported.push_back(text); };
        auto* t = h.engine->CreateObject("T")->AddComponent<Thrower>();
        t->StartRoutine(t->Ticks());
        // For the case of 0 seconds the exception is thrown during this very call, which must
        // still return normally to the test.
        if (c.routineSeconds >= 0) t->StartRoutine(t->ThrowsAfter(c.routineSeconds));
        // One tick with inUpdate still false. The update case then throws only in the 60 ticks of
        // Run(1), while the counters see 1 + 60 = 61 ticks.
        h.Tick();
        t->inUpdate = c.inUpdate;
        h.Run(1);
        auto* spawner = h.engine->Find("Spawner")->GetComponent<Spawner>();
        EXPECT_EQ(spawner->updates, 61) << "the other components went on";
        EXPECT_EQ(t->ticks, 61) << "so did the object's other routine (a step now, one a tick from frame 1)";
        // A routine that throws is over and logs once. A component whose Update throws stays in
        // the scene and is called again on each tick, which makes 60 lines.
        const size_t times = c.inUpdate ? 60 : 1;
        EXPECT_EQ(h.Errors(), std::vector<std::string>(times, c.expected));
        EXPECT_EQ(reported, h.Errors()) << "the shells hear of each";
        EXPECT_EQ(h.engine->activeSceneIndex(), 1);
    }
}

TEST(Errors, ATemplateWhoseFilesWentBadAfterTheCachesWereClearedIsOneLogLineAndNoHalfClone) {
    RegisterTypes();
    struct Case {
        const char* spoiled;
        bool fromRoutine;
        const char* expected;
    };
    const Case cases[] = {
        {"scenes/templates/inner.json", false,
         "a delayed call of Spawner on 'Spawner': scenes/templates/inner.json"},
        {"scenes/templates/inner.json", true,
         "a timed sequence of Spawner on 'Spawner': scenes/templates/inner.json"},
        {"scenes/animations/blink.json", false,
         "a delayed call of Spawner on 'Spawner': scenes/animations/blink.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spoiled);
        // Declared before the Harness so that it is destroyed after it: the directory outlives the
        // engine that reads from it.
        FixtureCopy copy;
        Harness h(copy.root.string());
        h.Load(1);
        auto* spawner = h.engine->Find("Spawner")->GetComponent<Spawner>();
        h.Tick();
        copy.Spoil(c.spoiled);
        // The order matters: the scene loads from good files, then one is spoiled, then the caches
        // go. Without this call the clone could come from the parsed copy and no error would show.
        h.engine->library().LoadIndex(); // the parsed scenes, templates and controllers are dropped
        if (c.fromRoutine)
            spawner->StartRoutine(spawner->SpawnLater());
        else
            spawner->Invoke("Spawn", 0.5f);
        h.Run(1);
        ASSERT_EQ(h.Errors().size(), 1u);
        // rfind with position 0 is a prefix test. The parser's own words after the file name are
        // left open.
        EXPECT_EQ(h.Errors()[0].rfind(c.expected, 0), 0u) << h.Errors()[0];
        size_t outers = 0;
        // Each comparison adds 0 or 1, so this counts the objects whose name begins with "Outer".
        h.engine->ForEachObject([&](sp::SceneObject& o) { outers += o.name.rfind("Outer", 0) == 0; });
        EXPECT_EQ(outers, 0u) << "the half-made clone went";
        EXPECT_EQ(spawner->updates, 61) << "the scene went on";
        EXPECT_EQ(h.engine->activeSceneIndex(), 1);
    }
}

TEST(Errors, ASceneThatFailsWhileItIsSetUpGivesWayToTheStartScene) {
    RegisterTypes();
    Harness h(FixtureRoot("engine"));
    h.Load(1);
    // This call hands back no error, unlike LoadSceneNow below, so the outcome is read from the
    // log and the active scene after a tick.
    h.engine->LoadScene(2);
    h.Tick();
    EXPECT_EQ(h.engine->activeSceneIndex(), 0);
    EXPECT_NE(h.engine->Find("Home"), nullptr);
    EXPECT_EQ(h.engine->Find("Fine"), nullptr) << "nothing of the broken scene stays";
    EXPECT_EQ(h.Errors(),
              std::vector<std::string>{"scene 2 ('BrokenStart') failed while it was set up: set-up broke; "
                                       "showing the start scene again"});
    EXPECT_EQ(h.Frames("scene", {{"index", 0}}), std::vector<int64_t>{0});
    // Asked for directly, the load says it failed, and the start scene is shown all the same.
    std::string error;
    EXPECT_FALSE(h.engine->LoadSceneNow(2, &error));
    // The caller gets the cause alone; the closing words about showing the start scene belong to
    // the log line.
    EXPECT_EQ(error, "scene 2 ('BrokenStart') failed while it was set up: set-up broke");
    EXPECT_EQ(h.engine->activeSceneIndex(), 0);
    h.Run(1);
    // One tick before the direct load and 60 after it: the failed load did not set the frame count
    // back.
    EXPECT_EQ(h.engine->frame(), 61);
}

TEST(Errors, AHeadlessRunWithErrorsGoesOnButIsNotClean) {
    RegisterTypes();
    headless::RunOptions o;
    o.root = FixtureRoot("engine");
    o.scene = 4;
    o.seconds = 1;
    std::ostringstream trace;
    o.trace = &trace;
    headless::RunResult r = headless::Run(o);
    EXPECT_EQ(r.frames, 60) << "the run went on to its end";
    EXPECT_EQ(r.exitCode, 4);
    // The message gives the number of errors and quotes only the first, so 60 equal lines stay
    // readable. The trace checked below still holds all 60.
    EXPECT_EQ(r.message,
              "60 errors logged while the scene ran (the first: Update of Thrower on 'T': the update broke)");
    EXPECT_EQ(Harness::Select(testing_support::ParseTrace(trace.str()), "log").size(), 60u);
}
