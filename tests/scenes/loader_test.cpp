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
    static int n = 0;
    fs::path root = fs::temp_directory_path() /
                    ("sortplay-loader-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(root);
    fs::copy(FixtureRoot("slot"), root, fs::copy_options::recursive);
    std::ofstream(root / "scenes" / "bad.json") << sceneJson;
    std::ofstream(root / "scenes" / "index.json")
        << R"({"scenes":[{"index":0,"name":"StartScene","file":"start.json"},{"index":1,"name":"Slot","file":"slot-12.json"},{"index":2,"name":"Bad","file":"bad.json"}]})";
    return root.string();
}

/// Scene 2 of a root holding `sceneJson` is refused with a message holding
/// `expect`, on one line, and the running scene (1) stays.
void ExpectRefused(const std::string& sceneJson, const std::string& expect) {
    Harness h(MakeRoot(sceneJson));
    ASSERT_TRUE(h.Load(1));
    std::string err;
    EXPECT_FALSE(h.engine->LoadSceneNow(2, &err));
    EXPECT_NE(err.find(expect), std::string::npos) << "got: " << err.substr(0, 2000);
    EXPECT_EQ(err.find('\n'), std::string::npos) << "one line: " << err.substr(0, 2000);
    EXPECT_EQ(h.engine->activeSceneIndex(), 1);
    EXPECT_NE(h.engine->Find("GameManager"), nullptr) << "the running scene is untouched";
}

/// `depth` objects, each the only child of the one before.
std::string NestedChildren(int depth) {
    std::string text = R"({"objects":[)";
    for (int i = 0; i < depth; ++i)
        text += R"({"name":"N)" + std::to_string(i) + "\"" + (i + 1 < depth ? R"(,"children":[)" : "");
    text += "}";
    for (int i = 1; i < depth; ++i)
        text += "]}";
    return text + "]}";
}

/// A component field holding `depth` nested arrays.
std::string NestedField(int depth) {
    return R"({"objects":[{"name":"A","components":[{"type":"ManagerPos","pos1":)" +
           std::string(size_t(depth), '[') + std::string(size_t(depth), ']') + "}]}]}";
}

/// "/0" `n` times.
std::string Zeros(int n, const std::string& step = "/0") {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += step;
    return out;
}
} // namespace

TEST(Loader, BadSceneFilesGiveOneClearErrorAndLeaveTheRunningScene) {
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
    for (const Case& c : cases)
        ExpectRefused(c.json, c.expect);
}

// Numbers and nesting the game cannot use are refused at load with the file
// and the JSON path, and the running scene stays: 1e400 once aborted the
// program (nlohmann's out_of_range escaped), a 20,000-deep scene overflowed
// the stack, a position of 1e30 loaded and the renderer turned it into int.
TEST(Loader, NumbersOutOfRangeAndDeepNestingAreRefusedWithThePath) {
    // Objects nest 64 deep, values in a field 32, a file 164 (both, with the levels between).
    const int kObjects = 64, kValue = 32, kFile = 164;
    const auto camera = [](const std::string& size) {
        return R"({"objects":[{"name":"C","components":[{"type":"Camera","orthographicSize":)" + size +
               "}]}]}";
    };
    const std::string sizeExpected =
        "/objects/0/components/0/orthographicSize: expected a number above 0 and at most 10000";
    struct Case {
        std::string json, expect;
    } cases[] = {
        {R"({"objects":[{"name":"A","position":[1e400,0]}]})", "scenes/bad.json: a number out of range"},
        {R"({"objects":[{"name":"A","rotation":-1e400}]})", "scenes/bad.json: a number out of range"},
        {R"({"objects":[{"name":"A","position":[1e30,0]}]})",
         "scenes/bad.json: /objects/0/position: an array of 2 or 3 numbers from -100000 to 100000"},
        {R"({"objects":[{"name":"A","position":[0,0,-100001]}]})", "/objects/0/position: an array of 2 or 3"},
        {R"({"objects":[{"name":"A","scale":[1,1e30]}]})",
         "/objects/0/scale: an array of 2 or 3 numbers from -1000 to 1000"},
        {R"({"objects":[{"name":"A","rotation":1e39}]})", "/objects/0/rotation: expected a number"},
        {camera("0"), sizeExpected},
        {camera("-5"), sizeExpected},
        {camera("1e30"), sizeExpected},
        {camera("10000.5"), sizeExpected},
        // 64 levels of objects, 32 inside a field's value, and no file deeper than both.
        {NestedChildren(kObjects + 1),
         "/objects/0" + Zeros(kObjects, "/children/0") + ": objects nested deeper than 64 levels"},
        {NestedField(kValue + 1),
         "scenes/bad.json: /objects/0/components/0/pos1: a value nested deeper than 32 levels"},
        {NestedChildren(20000), "scenes/bad.json: /objects/0" + Zeros((kFile - 2) / 2, "/children/0") +
                                    ": nested deeper than 164 levels"},
        {NestedField(1000000), "scenes/bad.json: /objects/0/components/0/pos1" + Zeros(kFile - 5) +
                                   ": nested deeper than 164 levels"},
        // An authored name with a NUL in it: the message is whole, the NUL shown escaped.
        {R"({"objects":[{"name":"A","na\u0000me":1}]})", "/objects/0/na\\0me: unknown key"},
    };
    for (const Case& c : cases)
        ExpectRefused(c.json, c.expect);
}

TEST(Loader, NestingUpToTheLimitsLoads) {
    Harness h(MakeRoot(NestedChildren(64)));
    ASSERT_TRUE(h.Load(1));
    std::string err;
    EXPECT_TRUE(h.engine->LoadSceneNow(2, &err)) << err;
    // 32 levels in a field pass the nesting limit and meet the field's own check.
    ExpectRefused(NestedField(32), "/objects/0/components/0/pos1: expected an object name");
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
