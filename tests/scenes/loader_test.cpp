// Scene data is validated before anything is created: each fault gives one
// message naming the file, the JSON path and what was expected, and the
// running scene stays as it was.
#include "harness.h"
#include "platform/core/library.h"

#include <filesystem>
#include <fstream>

using testing_support::FixtureRoot;
using testing_support::Harness;
namespace fs = std::filesystem;

namespace {
// A throwaway root: the slot fixture's catalogs and templates plus one scene file under test.
std::string MakeRoot(const std::string& sceneJson) {
    // The counter separates calls within one process and the process id separates test processes
    // running side by side, so no two live roots share a directory.
    static int n = 0;
    fs::path root = fs::temp_directory_path() /
                    ("sortplay-loader-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    // Clears what an earlier process with the same id may have left; fs::copy without an overwrite
    // option fails on files that already exist.
    fs::remove_all(root);
    fs::copy(FixtureRoot("slot"), root, fs::copy_options::recursive);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before an engine reads it.
    std::ofstream(root / "scenes" / "bad.json") << sceneJson;
    // Replaces the index copied from the fixture. Scene 1 is the sound slot scene that will be
    // running, scene 2 is the file under test.
    std::ofstream(root / "scenes" / "index.json")
        << R"({"scenes":[{"index":0,"name":"StartScene","file":"start.json"},{"index":1,"name":"Slot","file":"slot-12.json"},{"index":2,"name":"Bad","file":"bad.json"}]})";
    return root.string();
}
} // namespace

// Each case gets its own root and engine, brings up scene 1, then tries to load scene 2 over it.
// The load has to fail with the expected text and leave scene 1 active, so a new fault needs only
// another row in the table.
TEST(Loader, BadSceneFilesGiveOneClearErrorAndLeaveTheRunningScene) {
    // expect is a part of the message, not the whole of it, so a row can pin the file, the JSON
    // path or just the reason. In the paths, numbers count from 0: /objects/1/components/0 is the
    // first component of the second object.
    struct Case {
        const char* json;
        const char* expect;
    } cases[] = {
        {"{not json", "scenes/bad.json: not valid JSON"},
        {R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
         "/objects/0/components/0/type: unknown component type 'Nope'"},
        {R"({"objects":[{"name":"A","components":[{"type":"DropToNr","dropNr":"two"}]}]})",
         "/objects/0/components/0/dropNr: expected an integer"},
        // Integers that do not fit an int are refused, not wrapped (4294967297 would read as 1).
        {R"({"objects":[{"name":"A","components":[{"type":"DropToNr","dropNr":4294967297}]}]})",
         "/objects/0/components/0/dropNr: expected an integer from -2147483648 to 2147483647"},
        {R"({"objects":[{"name":"A","components":[{"type":"DropToNr","dropNr":2147483648}]}]})",
         "/objects/0/components/0/dropNr: expected an integer from -2147483648 to 2147483647"},
        {R"({"objects":[{"name":"A","components":[{"type":"DropToNr","dropNr":-2147483649}]}]})",
         "/objects/0/components/0/dropNr: expected an integer from -2147483648 to 2147483647"},
        {R"({"objects":[{"name":"A","components":[{"type":"DropToNr","dropnr":2}]}]})",
         "/objects/0/components/0/dropnr: unknown field of DropToNr"},
        {R"({"objects":[{"name":"A","components":[{"type":"ManagerPos","pos1":"POS7"}]}]})",
         "/objects/0/components/0/pos1: no object 'POS7'"},
        {R"({"objects":[{"name":"A"},{"name":"A"},{"name":"B","components":[{"type":"ManagerPos","pos1":"A"}]}]})",
         "object name 'A' is not unique"},
        {R"({"objects":[{"name":"A","components":[{"type":"ManagerPos","dragablePrefab":"templates/missing.json"}]}]})",
         "scenes/templates/missing.json: cannot open the file"},
        {R"({"objects":[{"name":"A","components":[{"type":"ManagerPos","dragablePrefab":"../../etc/passwd"}]}]})",
         "may not leave scenes/"},
        {R"({"objects":[{"name":"A","components":[{"type":"SpriteRenderer","sprite":"nosuch"}]}]})",
         "no sprite 'nosuch'"},
        {R"({"objects":[{"name":"A","components":[{"type":"ManagerPos","pos1Anim":"A"}]}]})",
         "object 'A' has no component of the type this field needs"},
        {R"({"objects":[{"name":"A","components":[{"type":"Animator","controller":"animations/none.json"}]}]})",
         "bad animation controller"},
        {R"({"objects":[{"name":"A","position":[1]}]})", "/objects/0/position: an array of 2 or 3 numbers"},
        {R"({"objects":[{"nam":"A"}]})", "/objects/0/nam: unknown key"},
        // Taps bound to named operations.
        {R"({"objects":[{"name":"A","components":[{"type":"TapOperation","onTap":{"object":"A","op":"Fly"}}]}]})",
         "/objects/0/components/0/onTap/op: no component of object 'A' has an operation 'Fly'"},
        {R"({"objects":[{"name":"M","components":[{"type":"AudioManager"}]},{"name":"A","components":[{"type":"TapOperation","onTap":{"object":"M","op":"PlaySound"}}]}]})",
         "/objects/1/components/0/onTap: operation 'PlaySound' takes one argument, given as \"int\""},
        {R"({"objects":[{"name":"M","components":[{"type":"AudioManager"}]},{"name":"A","components":[{"type":"TapOperation","onTap":{"object":"M","op":"PlaySound","int":1.5}}]}]})",
         "/objects/1/components/0/onTap/int: expected an integer"},
        {R"({"objects":[{"name":"M","components":[{"type":"AudioManager"}]},{"name":"A","components":[{"type":"TapOperation","onTap":{"object":"M","op":"PlaySound","int":4294967296}}]}]})",
         "/objects/1/components/0/onTap/int: expected an integer from -2147483648 to 2147483647"},
        {R"({"objects":[{"name":"A","components":[{"type":"StartSceneLoader"},{"type":"TapOperation","onTap":{"object":"A","op":"ReturnToMain","int":0}}]}]})",
         "/objects/0/components/1/onTap: operation 'ReturnToMain' takes no argument"},
        {R"({"objects":[{"name":"A","components":[{"type":"TapOperation","onTap":{"object":"Nobody","op":"ReturnToMain"}}]}]})",
         "/objects/0/components/0/onTap: no object 'Nobody'"},
    };
    for (const Case& c : cases) {
        Harness h(MakeRoot(c.json));
        // Without a scene already running, the checks that it survives the failed load would mean
        // nothing.
        ASSERT_TRUE(h.Load(1));
        std::string err;
        // Called on the engine directly because it hands the error text back through err.
        EXPECT_FALSE(h.engine->LoadSceneNow(2, &err));
        EXPECT_NE(err.find(c.expect), std::string::npos) << "got: " << err;
        // A line break would mean several errors, or one spread over lines, where exactly one
        // message is wanted.
        EXPECT_EQ(err.find('\n'), std::string::npos) << "one line: " << err;
        EXPECT_EQ(h.engine->activeSceneIndex(), 1);
        // The index alone could stay at 1 after the objects were torn down, so an object of scene
        // 1 is looked up as well.
        EXPECT_NE(h.engine->Find("GameManager"), nullptr) << "the running scene is untouched";
    }
}

// One engine takes the scenes in turn, so each is loaded over the one before it, as happens in
// play, and not into an empty engine.
TEST(Loader, EveryProjectSceneLoadsAndRuns) {
    Harness h(testing_support::ProjectRoot());
    // HasScene is asked before any scene has been loaded, so the index is read first.
    h.engine->library().LoadIndex();
    for (int i = 0; i < 13; ++i) {
        // Numbers the index does not list are passed over, so gaps in the numbering are no
        // failure.
        if (!h.engine->library().HasScene(i)) continue;
        std::string err;
        // EXPECT and not ASSERT, so one broken scene is reported with its own message and the
        // later ones are still tried.
        EXPECT_TRUE(h.engine->LoadSceneNow(i, &err)) << err;
        // Lets the scene live for a second, since loading alone says little about how its
        // components behave once they are updated. After a failed load it is the previous scene
        // that runs on here.
        h.Run(1);
    }
}
