// A scene's data read ahead of its load (the web shell reads it a frame
// before the load, a file a frame, so that no one frame both parses and
// builds the scene):
// the load that follows plays exactly as one that reads it itself, the names
// the scene uses are the same, and a broken file read ahead is the same one
// error, said by the load, which then fails as it would have.
#include "harness.h"
#include "platform/core/library.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using testing_support::FixtureRoot;
using testing_support::Harness;
using testing_support::ListedScenes;
using testing_support::ProjectRoot;

namespace {

/// The trace lines of scene `index`, loaded and left to run 3 s; read ahead first or not.
std::vector<std::string> Played(int index, bool readAhead, std::set<std::string>* named) {
    Harness h(ProjectRoot(), 7);
    h.engine->library().LoadIndex(); // as the shells do before their first scene
    int calls = 0;
    while (readAhead && !h.engine->library().ReadAhead(index))
        ++calls;
    if (readAhead) {
        EXPECT_GT(calls, 0) << "a file a call: a scene names templates or controllers";
    }
    if (named) *named = h.engine->library().NamedStrings(index);
    if (!h.Load(index)) return {};
    h.Run(3);
    EXPECT_TRUE(h.Errors().empty()) << h.Errors()[0];
    return h.lines;
}

} // namespace

TEST(ReadAhead, EverySceneReadAheadPlaysAndNamesAsOneReadByItsLoad) {
    for (int index : ListedScenes()) {
        SCOPED_TRACE("scene " + std::to_string(index));
        std::set<std::string> namedAhead, named;
        const auto ahead = Played(index, true, &namedAhead);
        const auto plain = Played(index, false, &named);
        ASSERT_FALSE(plain.empty());
        EXPECT_EQ(ahead, plain);
        EXPECT_EQ(namedAhead, named);
    }
}

TEST(ReadAhead, ABrokenSceneFileReadAheadIsTheLoadsOneErrorAndTheRunningSceneStays) {
    struct Case {
        const char* what;
        const char* text;
        bool aheadThrows; // not JSON: the read itself fails, and the load says so again
        const char* expected;
    };
    const Case cases[] = {
        {"not JSON", "{ not json", true, "scene 3 could not be loaded: scenes/music.json"},
        {"a key scenes do not have", R"({"objects": [], "colour": 1})", false,
         "scene 3 could not be loaded: scenes/music.json: /colour: unknown key"},
        {"objects not an array", R"({"objects": 3})", false,
         "scene 3 could not be loaded: scenes/music.json: /objects: expected an array"},
    };
    namespace fs = std::filesystem;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = fs::temp_directory_path() / ("sortplay-read-ahead-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::copy(FixtureRoot("engine"), root, fs::copy_options::recursive);
        std::ofstream(root / "scenes/music.json") << c.text;
        {
            Harness h(root.string());
            h.engine->library().LoadIndex();
            h.Load(0);
            // As the web shell asks: the data is read ahead one frame, the load comes the next.
            bool threw = false, read = false;
            h.engine->sceneReady = [&](int index) {
                if (threw || read) return true;
                try {
                    read = h.engine->library().ReadAhead(index);
                } catch (const sp::LoadError&) {
                    threw = true;
                }
                return false;
            };
            h.engine->LoadScene(3);
            h.Run(0.5);
            EXPECT_EQ(threw, c.aheadThrows);
            ASSERT_EQ(h.Errors().size(), 1u);
            EXPECT_EQ(h.Errors()[0].rfind(c.expected, 0), 0u) << h.Errors()[0];
            EXPECT_EQ(h.engine->activeSceneIndex(), 0);
            EXPECT_NE(h.engine->Find("Home"), nullptr) << "the running scene stays";
        }
        fs::remove_all(root);
    }
}
