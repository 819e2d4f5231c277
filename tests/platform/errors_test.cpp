// Errors that reach the tick: an exception in a component's code or a load
// error from cloning a template whose files went bad after the caches were
// cleared is one logged line and the scene goes on; a scene that fails while
// it is set up gives way to the start scene.
#include "app/headless/runner.h"
#include "harness.h"
#include "platform/audio/mixer.h"
#include "platform/core/library.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

// Clones its prefab below itself, either from a delayed call of "Spawn" or from a routine, so the
// same load error can reach the tick by two routes.
class Spawner : public sp::Component {
  public:
    sp::Template prefab;
    int updates = 0;
    void Update() override { ++updates; }
    void Spawn() { sp::engine().Instantiate(prefab, &transform()); }
    sp::Routine SpawnLater() {
        co_await sp::Wait(0.5f);
        Spawn();
        // If Spawn came back normally, this would ruin the update count that the test compares
        // with 61.
        updates = -1000; // not reached
    }
};

class Thrower : public sp::Component {
  public:
    bool inUpdate = false;
    int updates = 0;
    void Update() override {
        // Counted before the throw, so an update that fails still counts.
        ++updates;
        if (inUpdate) throw std::runtime_error("the update broke");
    }
    sp::Routine ThrowsAfter(float seconds) {
        // With 0 the coroutine never suspends and throws in its very first step, while
        // StartRoutine is still running it. With a positive time it throws from a later tick.
        if (seconds > 0) co_await sp::Wait(seconds);
        throw std::logic_error("the routine broke");
    }
    // Never ends by itself. The first count comes as soon as the routine starts, then one with
    // each frame.
    sp::Routine Ticks() {
        for (;;) {
            ++ticks;
            co_await sp::NextFrame();
        }
    }
    int ticks = 0;
};

// Fails during scene set-up, where Start runs, and not in the middle of play.
class ThrowsOnStart : public sp::Component {
  public:
    void Start() override { throw std::runtime_error("set-up broke"); }
};

// The registry is shared by the whole process, so the types are added once however many tests call
// this.
void RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    sp::Registry::Get()
        .Add<Spawner>("Spawner")
        .Field("prefab", &Spawner::prefab)
        .Op("Spawn", &Spawner::Spawn);
    sp::Registry::Get().Add<Thrower>("Thrower").Field("inUpdate", &Thrower::inUpdate);
    sp::Registry::Get().Add<ThrowsOnStart>("ThrowsOnStart");
}

/// A copy of a fixture (the "engine" one unless named) that a test may spoil.
struct FixtureCopy {
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for copies within one process. Leftovers of an earlier process with the same id are
    // removed first, because the copy would fail on files that already exist.
    explicit FixtureCopy(const std::string& fixture = "engine") {
        root = std::filesystem::temp_directory_path() /
               ("sortplay-errors-" + std::to_string(getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove_all(root);
        std::filesystem::copy(FixtureRoot(fixture), root, std::filesystem::copy_options::recursive);
    }
    ~FixtureCopy() { std::filesystem::remove_all(root); }
    // Opening the stream truncates the file, so nothing of the old content is left after the
    // broken text.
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
        // Collects what the engine reports to its host, to be compared with the log line by line.
        h.engine->onError = [&](const std::string& text) { reported.push_back(text); };
        auto* t = h.engine->CreateObject("T")->AddComponent<Thrower>();
        t->StartRoutine(t->Ticks());
        if (c.routineSeconds >= 0) t->StartRoutine(t->ThrowsAfter(c.routineSeconds));
        // One tick with `inUpdate` still off, so the throwing update starts in the second tick and
        // fails 60 times, not 61.
        h.Tick();
        t->inUpdate = c.inUpdate;
        h.Run(1);
        auto* spawner = h.engine->Find("Spawner")->GetComponent<Spawner>();
        // One tick and then one second at 60 ticks make 61.
        EXPECT_EQ(spawner->updates, 61) << "the other components went on";
        EXPECT_EQ(t->ticks, 61) << "so did the object's other routine (a step now, one a tick from frame 1)";
        // An exception ends a routine, so it is logged once. An update that throws is called again
        // in the next tick and logs once for each of the 60.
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
        // Declared before the harness so that the folder is removed only after the engine that
        // reads from it is gone.
        FixtureCopy copy;
        Harness h(copy.root.string());
        h.Load(1);
        auto* spawner = h.engine->Find("Spawner")->GetComponent<Spawner>();
        h.Tick();
        copy.Spoil(c.spoiled);
        // Must follow the spoiling and come before the spawn: while the parsed files were still
        // cached, the clone would never touch the bad file.
        h.engine->library().LoadIndex(); // the parsed scenes, templates and controllers are dropped
        // The two routes differ only in the label at the front of the error; both spawn after half
        // a second, within the run below.
        if (c.fromRoutine)
            spawner->StartRoutine(spawner->SpawnLater());
        else
            spawner->Invoke("Spawn", 0.5f);
        h.Run(1);
        ASSERT_EQ(h.Errors().size(), 1u);
        // Searching backwards from position 0 can match only there, so this is a "starts with"
        // test. The reader's own detail after the file name is left open.
        EXPECT_EQ(h.Errors()[0].rfind(c.expected, 0), 0u) << h.Errors()[0];
        size_t outers = 0;
        // Counts by the start of the name, so a clone with a suffix on its name is found as well.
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
    // Only asks for the change. The scene is set up, and fails, within the next tick.
    h.engine->LoadScene(2);
    h.Tick();
    EXPECT_EQ(h.engine->activeSceneIndex(), 0);
    EXPECT_NE(h.engine->Find("Home"), nullptr);
    EXPECT_EQ(h.engine->Find("Fine"), nullptr) << "nothing of the broken scene stays";
    EXPECT_EQ(h.Errors(),
              std::vector<std::string>{"scene 2 ('BrokenStart') failed while it was set up: set-up broke; "
                                       "showing the start scene again"});
    // The start scene is recorded once, at frame 0: the failure and the fallback both happen
    // inside the first tick, before the frame number moves on.
    EXPECT_EQ(h.Frames("scene", {{"index", 0}}), std::vector<int64_t>{0});
    // Asked for directly, the load says it failed, and the start scene is shown all the same.
    std::string error;
    // The same failure by the direct route. The text goes to the caller and lacks the closing
    // words about the start scene that the logged line has.
    EXPECT_FALSE(h.engine->LoadSceneNow(2, &error));
    EXPECT_EQ(error, "scene 2 ('BrokenStart') failed while it was set up: set-up broke");
    EXPECT_EQ(h.engine->activeSceneIndex(), 0);
    h.Run(1);
    // One tick and 60 more: neither the failed loads nor the fallback restarts the frame count.
    EXPECT_EQ(h.engine->frame(), 61);
}

// Scene 4 holds a Thrower whose update throws. One second is 60 frames and so 60 errors; the run
// still reaches its end, and the errors show in the exit code and in a message that quotes the
// first.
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
    EXPECT_EQ(r.message,
              "60 errors logged while the scene ran (the first: Update of Thrower on 'T': the update broke)");
    EXPECT_EQ(Harness::Select(testing_support::ParseTrace(trace.str()), "log").size(), 60u);
}

namespace {

/// What loading the slot fixture's scene 1 (after its index) says; "" if it loads.
std::string LoadSlotScene(const std::filesystem::path& root) {
    Harness h(root.string());
    std::string err;
    try {
        // The index load reports by exception and the scene load through `err`. Both are turned
        // into one string, so callers needn't know at which of the two a file was refused.
        h.engine->library().LoadIndex();
    } catch (const sp::LoadError& e) {
        return e.what();
    }
    h.engine->LoadSceneNow(1, &err);
    return err;
}

} // namespace

// One number beyond a double in any JSON file the game reads was SIGABRT
// (out_of_range.406 escaped the reader): now one error naming the file.
TEST(Errors, AnOutOfRangeNumberInAnyDataFileIsOneErrorNamingIt) {
    for (const char* file :
         {"scenes/index.json", "assets/sprites.json", "assets/sounds.json", "scenes/slot-12.json",
          "scenes/templates/item.json", "scenes/animations/slot.json"})
        for (const char* number : {"1e400", "-1e400"}) {
            FixtureCopy copy("slot");
            // Replaces the whole file with JSON whose syntax is right, so the size of the number
            // is the first thing the reader can object to.
            std::ofstream(copy.root / file) << "{\"x\": [" << number << "]}";
            const std::string err = LoadSlotScene(copy.root);
            EXPECT_NE(err.find(std::string(file) + ": a number out of range"), std::string::npos)
                << file << ": " << err;
            // An error must stay a single line in the log.
            EXPECT_EQ(err.find('\n'), std::string::npos) << err;
        }
}

// Every file is read from inside its folder, only when it is a regular file,
// and no further than its kind may hold: a FIFO once blocked for ever,
// /dev/zero read until the kernel killed the game, a sound's source named
// /etc/passwd.
TEST(Errors, AFileOutsideItsFolderNotRegularOrTooLargeIsRefused) {
    namespace fs = std::filesystem;
    // Writes an empty JSON object padded with spaces. It would parse, so its length is the only
    // ground for refusing it.
    const auto big = [](const fs::path& p, size_t bytes) {
        std::ofstream out(p, std::ios::trunc);
        out << "{" << std::string(bytes, ' ') << "}";
    };
    // `spoil` damages a fresh copy and `expect` is a part of the error, which leaves out details
    // such as the temporary folder's path.
    struct Case {
        const char* what;
        std::function<void(const fs::path& root)> spoil;
        const char* expect;
    } cases[] = {
        {"a FIFO",
         [](const fs::path& r) {
             // The old file has to go first, because mkfifo fails on a path that exists. No
             // process writes to the FIFO, so opening it for a plain read would wait without end;
             // the test can finish only if the file's type is checked first.
             fs::remove(r / "scenes/slot-12.json"), mkfifo((r / "scenes/slot-12.json").c_str(), 0600);
         },
         "scenes/slot-12.json: the file is not a regular file"},
        {"/dev/zero",
         [](const fs::path& r) {
             fs::remove(r / "scenes/slot-12.json"),
                 fs::create_symlink("/dev/zero", r / "scenes/slot-12.json");
         },
         "scenes/slot-12.json: its real path /dev/zero lies outside"},
        {"a folder",
         [](const fs::path& r) {
             fs::remove(r / "scenes/templates/item.json"),
                 fs::create_directory(r / "scenes/templates/item.json");
         },
         "scenes/templates/item.json: the file is not a regular file"},
        {"a link out of the folder",
         [](const fs::path& r) {
             // The target is a valid file inside the same fixture copy, but under assets/. It is
             // refused because animations must lie within their own folder, not merely within the
             // root.
             fs::remove(r / "scenes/animations/slot.json"),
                 fs::create_symlink(r / "assets/sprites.json", r / "scenes/animations/slot.json");
         },
         "scenes/animations/slot.json: its real path"},
        {"a 9 MB scene", [&](const fs::path& r) { big(r / "scenes/slot-12.json", 9u << 20); },
         "scenes/slot-12.json: the file is larger than 8 MB, the most a scene, template or animation file "
         "may hold"},
        {"a 3 MB index", [&](const fs::path& r) { big(r / "scenes/index.json", 3u << 20); },
         "scenes/index.json: the file is larger than 2 MB, the most a catalog may hold"},
        {"a 3 MB sprite catalog", [&](const fs::path& r) { big(r / "assets/sprites.json", 3u << 20); },
         "assets/sprites.json: the file is larger than 2 MB"},
        {"a sound source outside assets/",
         [](const fs::path& r) {
             // The catalog is sound JSON and the path inside it is what is wrong, so the error
             // names the entry's `source` field as well as the file.
             std::ofstream(r / "assets/sounds.json")
                 << R"({"clips": {"x": {"source": "../../../../etc/passwd", "seconds": 1}}})";
         },
         "assets/sounds.json: /clips/x/source: path '../../../../etc/passwd' may not leave assets/"},
    };
    for (const Case& c : cases) {
        // A copy for each case, or the damage of an earlier one could be reported in place of the
        // one under test.
        FixtureCopy copy("slot");
        c.spoil(copy.root);
        const std::string err = LoadSlotScene(copy.root);
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.what << ": " << err;
    }
}

// The mixer reads each clip's file from inside its search folder, a regular
// file of at most 8 MB (/dev/zero as a sound was an endless read).
TEST(Errors, ASoundFileNotRegularTooLargeOrOutsideItsFolderIsOneErrorAndTheOthersLoad) {
    namespace fs = std::filesystem;
    FixtureCopy copy("slot");
    const fs::path dir = copy.root / "assets";
    fs::create_directories(dir / "sounds");
    // The one good clip: a real sound copied into the folder, which must load in spite of its
    // neighbours.
    fs::copy_file(fs::path(SORTPLAY_SOURCE_ROOT) / "assets/sounds/pop.ogg", dir / "sounds/pop.ogg");
    fs::create_symlink("/dev/zero", dir / "sounds/zero.ogg");
    mkfifo((dir / "sounds/fifo.ogg").c_str(), 0600);
    // 9 MiB, over the 8 MB limit. The content is no sound either, but the error has to speak of
    // the size, so that is checked before any decoding.
    std::ofstream(dir / "sounds/huge.ogg") << std::string(9u << 20, 'x');
    // Points to the same good sound as "pop", so only its place outside the search folder can be
    // the ground for refusing it.
    fs::create_symlink(fs::path(SORTPLAY_SOURCE_ROOT) / "assets/sounds/pop.ogg",
                       dir / "sounds/elsewhere.ogg");
    struct Case {
        const char *clip, *source, *expect;
    } cases[] = {
        {"zero", "sounds/zero.ogg", "lies outside"},
        {"fifo", "sounds/fifo.ogg", "sounds/fifo.ogg: the sound file is not a regular file"},
        {"huge", "sounds/huge.ogg", "sounds/huge.ogg: the sound file is larger than 8 MB"},
        {"elsewhere", "sounds/elsewhere.ogg", "sounds/elsewhere.ogg: its real path"},
    };
    sp::SoundCatalog catalog;
    catalog.Add("pop", {"sounds/pop.ogg", 0.1});
    for (const Case& c : cases)
        catalog.Add(c.clip, {c.source, 1});
    sp::Mixer m(22050);
    std::vector<std::string> errors;
    // The return value is the number of clips that failed, here 4 of the 5, and one bad clip
    // doesn't stop the rest from loading.
    EXPECT_EQ(m.LoadCatalog(catalog, {dir.string()}, &errors), int(std::size(cases)));
    EXPECT_TRUE(m.HasClip("pop"));
    for (const Case& c : cases) {
        // The errors may come in any order, but a single one must hold both the clip's name and
        // the expected text.
        const bool found = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(c.expect) != std::string::npos && e.find(c.clip) != std::string::npos;
        });
        EXPECT_TRUE(found) << c.clip << " wants '" << c.expect << "'";
    }
}
