// A scene that lacks what its components need (a service, a container, a
// slot, an authored reference; also what the items it deals need) is refused
// at load with one error naming the file, the object and what is missing, and
// the running scene stays. Each case is the slot fixture with one thing taken
// away.
#include "harness.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

using testing_support::FixtureRoot;
using testing_support::Harness;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Edits the slot fixture's scene in memory, writes the result as an extra scene into a temporary
// copy of the fixture, and asks the engine to load it. Every case parses the scene afresh, so one
// edit cannot leak into the next. The lookup helpers return references into that document, which
// lets a case change it in place before it is written. Scene 1 is loaded first so that a refused
// scene 6 has a running scene to leave alone, and a last load of the unedited scene shows that the
// refusals come from the edits and not from the copying.
constexpr int kFull = 1, kBad = 6;

json SlotScene() {
    std::ifstream in(FixtureRoot("slot") + "/scenes/slot-12.json");
    return json::parse(in);
}

// Returns the first object of that name, by reference into the document. A name that is not there
// throws, so a case whose target was renamed in the fixture stops the test instead of passing on
// an unedited scene.
json& Object(json& scene, const std::string& name) {
    for (json& o : scene["objects"])
        if (o["name"] == name) return o;
    throw std::runtime_error("no object " + name);
}

void RemoveComponent(json& o, const std::string& type) {
    auto& cs = o["components"];
    for (auto it = cs.begin(); it != cs.end(); ++it)
        if ((*it)["type"] == type) {
            // Erasing invalidates the iterator, so the loop must end here; only the first
            // component of the type goes.
            cs.erase(it);
            return;
        }
}

json& Component(json& o, const std::string& type) {
    for (json& c : o["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("no component " + type);
}

/// The slot fixture with one more scene, index 6, written from `scene`.
std::string RootWith(const json& scene) {
    // The process id keeps test programs running side by side apart, and the counter does so for
    // the roots within one program.
    static int n = 0;
    fs::path root = fs::temp_directory_path() /
                    ("sortplay-needs-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    // A folder left by an earlier process with the same id would make the copy below fail on files
    // that already exist.
    fs::remove_all(root);
    fs::copy(FixtureRoot("slot"), root, fs::copy_options::recursive);
    std::ofstream(root / "scenes" / "bad.json") << scene.dump(1);
    json index;
    // The unnamed stream closes at the end of this statement, before the same file is opened again
    // for writing.
    std::ifstream(root / "scenes" / "index.json") >> index;
    index["scenes"].push_back({{"index", kBad}, {"name", "Bad"}, {"file", "bad.json"}});
    std::ofstream(root / "scenes" / "index.json") << index.dump(1);
    return root.string();
}

} // namespace

TEST(SceneNeeds, ASceneLackingWhatItsComponentsNeedIsRefusedAtLoadNamingFileObjectAndNeed) {
    struct Case {
        const char* what;
        std::function<void(json&)> takeAway;
        std::vector<std::string> expect; // fragments of the one error
    } cases[] = {
        {"no hint controller",
         [](json& s) { RemoveComponent(Object(s, "PointerStarter"), "PointerStarter"); },
         {"scenes/bad.json: ", "object 'Item' of scenes/templates/item.json", "GameManager",
          "FingersTouchPos needs the hint controller PointerStarter"}},
        {"the hint controller's object inactive",
         [](json& s) { Object(s, "PointerStarter")["active"] = false; },
         {"FingersTouchPos needs the hint controller PointerStarter on an active object"}},
        {"no progress bar",
         [](json& s) { RemoveComponent(Object(s, "XpBar"), "XpBar"); },
         {"FingersTouchPos needs the progress bar XpBar"}},
        {"no panda",
         [](json& s) { RemoveComponent(Object(s, "Panda"), "Panda"); },
         {"FingersTouchPos needs the panda Panda"}},
        {"no sound table",
         [](json& s) { RemoveComponent(Object(s, "AudioManager"), "AudioManager"); },
         {"(object 'GameManager'): ManagerPos needs the sound table AudioManager"}},
        {"container 2 untagged",
         [](json& s) { Object(s, "Basket2")["tag"] = "Untagged"; },
         {"(object 'GameManager'): ManagerPos needs container 2 with a DropPoint (an object tagged "
          "\"DropPoint2\")"}},
        {"container 3 without its DropPoint",
         [](json& s) { RemoveComponent(Object(s, "Basket3"), "DropPoint"); },
         {"ManagerPos needs container 3 with a DropPoint"}},
        {"slot 3 named otherwise",
         [](json& s) {
             // Renaming in the text changes the object's name and every reference equal to it
             // together, so the scene stays consistent and only the expected slot name is gone.
             // The quotes keep longer names that contain POS3 out, and the loop ends because the
             // replacement no longer matches.
             std::string text = s.dump();
             for (size_t at; (at = text.find("\"POS3\"")) != std::string::npos;)
                 text.replace(at, 6, "\"Slot3\"");
             s = json::parse(text);
         },
         {"ManagerPos needs a slot its items tell by name (an object named \"POS3\")"}},
        {"no slot 2 field",
         [](json& s) { Component(Object(s, "GameManager"), "ManagerPos").erase("pos2"); },
         {"ManagerPos needs its field pos2 set (slot 2)"}},
        {"no draggable template",
         [](json& s) { Component(Object(s, "GameManager"), "ManagerPos")["dragablePrefab"] = nullptr; },
         {"ManagerPos needs its field dragablePrefab to name a template with a drag handler to deal"}},
        {"the pool on another object",
         [](json& s) {
             // The pool still exists in the scene, only on another object, so a search of the
             // whole scene would find it; the case shows that the manager's own object is what
             // counts.
             RemoveComponent(Object(s, "GameManager"), "RandomItemInstatiater");
             Object(s, "Pool")["components"] = json::array({{{"type", "RandomItemInstatiater"}}});
         },
         {"ManagerPos needs the item pool RandomItemInstatiater on its own object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json scene = SlotScene();
        c.takeAway(scene);
        Harness h(RootWith(scene));
        // Without a running scene the check on the active index below would prove nothing.
        ASSERT_TRUE(h.Load(kFull));
        std::string err;
        EXPECT_FALSE(h.engine->LoadSceneNow(kBad, &err));
        for (const std::string& fragment : c.expect)
            EXPECT_NE(err.find(fragment), std::string::npos) << "missing \"" << fragment << "\" in: " << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << "one error: " << err;
        EXPECT_EQ(h.engine->activeSceneIndex(), kFull) << "the running scene stays";
    }
    // The untouched scene loads: the needs are met by the fixture as it is.
    Harness h(RootWith(SlotScene()));
    EXPECT_TRUE(h.Load(kBad));
}
