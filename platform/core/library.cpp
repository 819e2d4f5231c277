/*
 * Turns JSON scenes, object templates and animation controllers into shared descriptions, and
 * later turns those descriptions into live scene objects. LoadIndex has to run first: it fills the
 * catalog of scenes and the sprite and sound tables that field checks consult, and it empties the
 * caches. Scene then parses a file, checks its fields, its components' needs and the types' own
 * scene checks, and caches the result; templates and controllers are loaded on the way, when a
 * field names them. Documents read early by ReadAhead wait in a shared map until a loader takes
 * them. Bad input ends in a LoadError naming file and place.
 */
#include "platform/core/library.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/json_file.h"

#include <cstdio>
#include <filesystem>
#include <set>

namespace sp {

using nlohmann::json;

namespace {

// Builds the message as file, place in the document, then complaint, for example
// "scenes/index.json: /scenes/1/index: scene index 0 appears twice". Since it does not return,
// callers go straight on to use a value once the check before it has passed.
[[noreturn]] void Fail(const std::string& file, const std::string& path, const std::string& what) {
    throw LoadError(file + ": " + (path.empty() ? "/" : path) + ": " + what);
}

// The wording has to fit after "expected " and, for array fields, before a plural "s", because
// ValidateValue assembles its messages that way.
const char* KindName(FieldKind k) {
    switch (k) {
    case FieldKind::Binding:
        return "an operation call {\"object\": name, \"op\": operation}";
    case FieldKind::Bool:
        return "a boolean";
    case FieldKind::Int:
        return kIntExpected;
    case FieldKind::Float:
        return "a number";
    case FieldKind::String:
        return "a string";
    case FieldKind::Vec2:
        return "an array of 2 numbers";
    case FieldKind::Vec3:
        return "an array of 2 or 3 numbers";
    case FieldKind::Color:
        return "an array of 3 or 4 numbers from 0 to 1";
    case FieldKind::Object:
        return "an object name";
    case FieldKind::Component:
        return "the name of an object with the component";
    case FieldKind::Template:
        return "a template path under scenes/";
    case FieldKind::Sprite:
        return "a sprite name";
    case FieldKind::Clip:
        return "a sound clip name";
    case FieldKind::Controller:
        return "an animation controller path under scenes/";
    }
    return "a value";
}

// Both bounds are inclusive, so lo 2 and hi 3 accept [1, 2] and [1, 2, 3] but refuse [1]. Anything
// that is not an array gives false rather than an error.
bool IsNumberArray(const json& v, size_t lo, size_t hi) {
    if (!v.is_array() || v.size() < lo || v.size() > hi) return false;
    for (auto& e : v)
        if (!IsFloat(e)) return false;
    return true;
}

/// Authored positions and scales the game can use: a world of a few screens, sizes from tiny to huge.
constexpr double kMaxPosition = 1e5, kMaxScale = 1e3;

/// 2 or 3 numbers, each within +-limit.
bool IsVec3Within(const json& v, double limit) {
    if (!IsNumberArray(v, 2, 3)) return false;
    // The comparison is negated as a whole so that a value which compares false with everything,
    // such as NaN, is refused too.
    for (auto& e : v)
        if (!(std::abs(e.get<double>()) <= limit)) return false;
    return true;
}

/// How deep arrays and objects nest in `v` (a scalar: 0), counted without recursion.
int NestingOf(const json& v) {
    int deepest = 0;
    std::vector<std::pair<const json*, int>> open{{&v, 0}};
    while (!open.empty()) {
        // The entry is copied out, not referenced, because the next statement removes it from the
        // vector and the pushes below may reallocate it.
        auto [at, depth] = open.back();
        open.pop_back();
        if (!at->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const json& e : *at)
            open.push_back({&e, depth + 1});
    }
    return deepest;
}

// The caller must have checked for 2 or 3 numbers already, as the elements are read by index. With
// two numbers the third comes from z: [2, 3] read as a scale with z = 1 gives (2, 3, 1), while a
// position gets 0.
Vec3 ReadVec3(const json& v, float z = 0) {
    return {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : z};
}

// What a field value needs to resolve names while a component is being filled: the name table of
// the object's file, the objects made in this run, and the library for templates. It owns nothing;
// Instantiate keeps one on its stack per component, so it must not be kept beyond the setter call.
struct InstanceContext {
    const std::multimap<std::string, const ObjectDesc*>* names = nullptr;
    const std::map<const ObjectDesc*, SceneObject*>* made = nullptr;
    SceneLibrary* library = nullptr;
};

// The field's raw pointer is untyped, and this cast is correct only if it points at a json value
// that outlives the FieldData.
const json& J(const FieldData& d) {
    return *static_cast<const json*>(d.raw);
}
const InstanceContext& C(const FieldData& d) {
    return *static_cast<const InstanceContext*>(d.context);
}

} // namespace

// FieldData accessors: values were validated at parse time.
bool FieldData::AsBool() const {
    return J(*this).get<bool>();
}
int FieldData::AsInt() const {
    return J(*this).get<int>();
}
float FieldData::AsFloat() const {
    return J(*this).get<float>();
}
// Gives an empty string for anything that is not a string, which is how a null sprite or clip,
// accepted by ValidateValue, reaches a component.
std::string FieldData::AsString() const {
    return J(*this).is_string() ? J(*this).get<std::string>() : "";
}
Vec2 FieldData::AsVec2() const {
    return {J(*this)[0].get<float>(), J(*this)[1].get<float>()};
}
Vec3 FieldData::AsVec3() const {
    return ReadVec3(J(*this));
}
// Alpha is optional in the file: [1, 0, 0] reads as (1, 0, 0, 1), fully opaque.
Color FieldData::AsColor() const {
    const json& v = J(*this);
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.0f};
}
bool FieldData::IsNull() const {
    return J(*this).is_null();
}
// Zero for null and for any other value that is not an array, so a loop up to Size() followed by
// At(i) simply does nothing for them.
size_t FieldData::Size() const {
    return J(*this).is_array() ? J(*this).size() : 0;
}
// The index must be below Size(), since json does not check it here. The element keeps the same
// context, so object names inside arrays still resolve.
FieldData FieldData::At(size_t i) const {
    return FieldData{&J(*this)[i], context};
}
// Goes from name to description through the file's table, then from description to the object made
// in the current run. Two clones of one template therefore each point at their own parts and not
// at each other's. Null in the file, an unknown name, or a description not built in this run gives
// nullptr.
SceneObject* FieldData::AsObject() const {
    const json& v = J(*this);
    if (!v.is_string()) return nullptr;
    auto& ctx = C(*this);
    auto it = ctx.names->find(v.get<std::string>());
    if (it == ctx.names->end()) return nullptr;
    auto m = ctx.made->find(it->second);
    return m == ctx.made->end() ? nullptr : m->second;
}
bool FieldData::Has(const char* key) const {
    return J(*this).is_object() && J(*this).contains(key);
}
// A missing key, or a value that is not an object, yields a reference to one shared null value. It
// is static so the pointer stays valid after the return, and callers can ask IsNull() or chain
// another Key() without testing Has() first.
FieldData FieldData::Key(const char* key) const {
    static const json none;
    return FieldData{Has(key) ? &J(*this)[key] : &none, context};
}
// Goes through the library's template cache, so the file is normally not read again; after
// LoadIndex has cleared the caches it is loaded and checked anew, and this call can throw in the
// middle of Instantiate.
Template FieldData::AsTemplate() const {
    const json& v = J(*this);
    if (!v.is_string()) return nullptr;
    return C(*this).library->LoadTemplate(v.get<std::string>());
}

SceneLibrary::SceneLibrary(std::string root) : root_(std::move(root)) {}

// Throws with PathFault's text, prefixed by where, unless that text is empty. Some callers drop
// the returned path and use this purely as the check on a path taken from a file.
std::string SceneLibrary::Confine(const std::string& rel, const std::string& folder,
                                  const std::string& where) const {
    if (std::string fault = PathFault(rel, folder); !fault.empty()) throw LoadError(where + ": " + fault);
    return root_ + "/" + folder + "/" + rel;
}

json SceneLibrary::ReadJson(const std::string& relPath) const {
    // Held to the folder it lies in under the root (scenes/).
    const size_t slash = relPath.find('/');
    // Splits at the first slash only: "scenes/ui/menu.json" is read as "ui/menu.json" within the
    // scenes folder under the root. The full relative path is still passed along as the last
    // argument.
    const std::string folder = slash == std::string::npos ? root_ : root_ + "/" + relPath.substr(0, slash);
    const std::string rel = slash == std::string::npos ? relPath : relPath.substr(slash + 1);
    return ReadJsonFile(folder, rel, relPath == "scenes/index.json" ? FileKind::Catalog : FileKind::Scene,
                        relPath);
}

// Adds every string value in the document to strings, at any depth, without knowing which field it
// belongs to; object keys are not collected. Strings that name an existing JSON file under scenes/
// are also queued in files, which may then hold the same file twice, so callers keep a visited
// set.
void SceneLibrary::CollectNames(const json& doc, std::set<std::string>& strings,
                                std::vector<std::string>& files) const {
    std::error_code missing;
    std::vector<const json*> stack{&doc};
    while (!stack.empty()) {
        const json* v = stack.back();
        stack.pop_back();
        if (v->is_structured()) {
            for (const auto& child : *v)
                stack.push_back(&child);
        } else if (v->is_string()) {
            const std::string& text = v->get_ref<const std::string&>();
            strings.insert(text);
            // Templates and controllers, by their path under scenes/.
            if (text.ends_with(".json") && PathFault(text, "scenes").empty() &&
                std::filesystem::is_regular_file(root_ + "/scenes/" + text, missing))
                files.push_back("scenes/" + text);
        }
    }
}

// Follows files from the scene outwards and gathers the strings of each one reached. The visited
// set ends the walk even when files name each other. Documents read ahead are looked at but left
// in place for the loaders, and those read here are not kept. An unknown index gives an empty set.
std::set<std::string> SceneLibrary::NamedStrings(int index) const {
    std::set<std::string> strings;
    auto it = sceneFiles_.find(index);
    if (it == sceneFiles_.end()) return strings;
    std::set<std::string> visited;
    std::vector<std::string> files{it->second.second}; // already under scenes/
    while (!files.empty()) {
        const std::string file = files.back();
        files.pop_back();
        if (!visited.insert(file).second) continue;
        if (auto ahead = readAhead_.find(file); ahead != readAhead_.end())
            CollectNames(ahead->second, strings, files);
        else
            CollectNames(ReadJson(file), strings, files);
    }
    return strings;
}

// Sprites and sounds come first because sprite and clip fields are checked against them. Any
// runtime error from those two loads is passed on as a LoadError, so callers deal with one type of
// failure.
void SceneLibrary::LoadIndex() {
    try {
        sprites_.Load(root_ + "/assets/sprites.json");
        sounds_.Load(root_ + "/assets/sounds.json");
    } catch (const std::runtime_error& e) {
        throw LoadError(e.what());
    }
    const std::string file = "scenes/index.json";
    json j = ReadJson(file);
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
        Fail(file, "", "expected an object with an array \"scenes\"");
    sceneFiles_.clear();
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        const json& s = j["scenes"][i];
        std::string p = "/scenes/" + std::to_string(i);
        if (!s.is_object() || !s.contains("index") || !IsInt(s["index"]))
            Fail(file, p, std::string("expected an object with an \"index\" that is ") + kIntExpected);
        if (!s.contains("name") || !s["name"].is_string()) Fail(file, p + "/name", "expected a string");
        if (!s.contains("file") || !s["file"].is_string()) Fail(file, p + "/file", "expected a string");
        int idx = s["index"].get<int>();
        if (sceneFiles_.count(idx))
            Fail(file, p + "/index", "scene index " + std::to_string(idx) + " appears twice");
        // Called for its check alone; the entry keeps the path relative to the root, with the
        // "scenes/" prefix, which is the form ReadJson and the read-ahead map expect.
        Confine(s["file"].get<std::string>(), "scenes", file + ": " + p + "/file");
        sceneFiles_[idx] = {s["name"].get<std::string>(), "scenes/" + s["file"].get<std::string>()};
    }
    // Everything cached was checked against the previous index and asset tables, so it all goes.
    // Descriptions already handed out stay alive through their shared pointers.
    scenes_.clear();
    readAhead_.clear();
    readingAhead_.clear();
    templates_.clear();
    controllers_.clear();
    indexLoaded_ = true;
}

std::vector<int> SceneLibrary::SceneIndices() const {
    std::vector<int> out;
    for (const auto& [index, entry] : sceneFiles_)
        out.push_back(index);
    return out;
}

std::string SceneLibrary::SceneName(int index) const {
    auto it = sceneFiles_.find(index);
    return it == sceneFiles_.end() ? "" : it->second.first;
}

// Returns the cached description when there is one, so repeated calls share the same object. A
// scene is cached only after it has passed every check; after a failure the next call tries again
// from the file.
std::shared_ptr<const SceneDesc> SceneLibrary::Scene(int index) {
    if (auto it = scenes_.find(index); it != scenes_.end()) return it->second;
    auto f = sceneFiles_.find(index);
    if (f == sceneFiles_.end())
        throw LoadError("scenes/index.json: no scene with index " + std::to_string(index));
    // What was read ahead for the scene and not taken (files whose template
    // or controller was made before) goes once it is built, or fails to be.
    struct Drop {
        SceneLibrary& library;
        int index;
        // Runs on success and on an exception alike. It erases every file this scene's read-ahead
        // visited, including one another scene also queued; TakeJson then simply reads that file
        // from disk again.
        ~Drop() {
            auto r = library.readingAhead_.find(index);
            if (r == library.readingAhead_.end()) return;
            for (const std::string& file : r->second.visited)
                library.readAhead_.erase(file);
            library.readingAhead_.erase(r);
        }
    } drop{*this, index};
    auto desc = SceneFile(f->second.second, index);
    // The catalog's name replaces the one in the scene file. The cast is allowed because SceneFile
    // created the object as non-const, and it happens before the description is cached or
    // returned.
    const_cast<SceneDesc&>(*desc).name = f->second.first;
    scenes_[index] = desc;
    return desc;
}

// Spreads the file reading of a scene over many calls and returns true once nothing is left to
// read. For a scene naming two templates that name no files themselves, the first call reads the
// scene and returns false, the second reads one template and returns false, the third reads the
// other and returns true. A scene already built or not in the index is done at once.
bool SceneLibrary::ReadAhead(int index) {
    auto f = sceneFiles_.find(index);
    if (scenes_.count(index) || f == sceneFiles_.end()) return true;
    ReadingAhead& r = readingAhead_[index];
    // Only a fresh entry is seeded with the scene file. Once the walk has finished, files is empty
    // but visited is not, so a further call does not start over.
    if (r.visited.empty() && r.files.empty()) r.files.push_back(f->second.second);
    while (!r.files.empty()) {
        const std::string file = r.files.back();
        r.files.pop_back();
        if (!r.visited.insert(file).second) continue;
        std::set<std::string> strings;
        if (auto ahead = readAhead_.find(file); ahead != readAhead_.end()) {
            CollectNames(ahead->second, strings, r.files); // another scene's read ahead
            continue;
        }
        json doc = ReadJson(file);
        // Names are gathered before the document is moved into the map, as the move leaves doc
        // empty of its content.
        CollectNames(doc, strings, r.files);
        readAhead_[file] = std::move(doc);
        break; // one file a call
    }
    return r.files.empty();
}

// Hands over a document read ahead, or reads it now. The entry is removed, so each early read
// serves one loader; the built description is what gets cached from there on. The key carries the
// "scenes/" prefix, unlike the keys of the template and controller caches.
json SceneLibrary::TakeJson(const std::string& relPath) {
    auto it = readAhead_.find(relPath);
    if (it == readAhead_.end()) return ReadJson(relPath);
    json doc = std::move(it->second);
    readAhead_.erase(it);
    return doc;
}

std::shared_ptr<const SceneDesc> SceneLibrary::SceneFile(const std::string& relPath, int index) {
    json j = TakeJson(relPath);
    auto desc = std::make_shared<SceneDesc>();
    desc->index = index;
    desc->file = relPath;
    if (!j.is_object()) Fail(relPath, "", "expected an object");
    for (auto& [k, v] : j.items())
        if (k != "name" && k != "background" && k != "objects")
            Fail(relPath, "/" + k, "unknown key (expected name, background, objects)");
    if (j.contains("name")) {
        if (!j["name"].is_string()) Fail(relPath, "/name", "expected a string");
        desc->name = j["name"].get<std::string>();
    }
    if (j.contains("background")) {
        if (!IsNumberArray(j["background"], 3, 4)) Fail(relPath, "/background", KindName(FieldKind::Color));
        auto& b = j["background"];
        desc->background = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(),
                            b.size() > 3 ? b[3].get<float>() : 1.0f};
    }
    if (!j.contains("objects") || !j["objects"].is_array())
        Fail(relPath, "/objects", "expected an array of objects");
    auto names = std::make_shared<std::multimap<std::string, const ObjectDesc*>>();
    for (size_t i = 0; i < j["objects"].size(); ++i)
        desc->roots.push_back(ParseObject(j["objects"][i], relPath, "/objects/" + std::to_string(i), 1));
    // The order matters: ValidateFields attaches the name tables and loads the templates that
    // fields name, ValidateNeeds then walks those templates, and the types' own checks see only a
    // scene that has passed both.
    ValidateFields(desc->roots, relPath);
    ValidateNeeds(desc->roots, relPath);
    RunSceneChecks(*desc);
    return desc;
}

// Runs a type's check once per scene however many components of that type there are, handing it
// the whole scene. Only the scene's own objects are searched, not the templates its fields name.
void SceneLibrary::RunSceneChecks(const SceneDesc& scene) {
    std::set<const TypeDesc*> seen;
    std::vector<const ObjectDesc*> open;
    for (auto& r : scene.roots)
        open.push_back(r.get());
    while (!open.empty()) {
        const ObjectDesc* o = open.back();
        open.pop_back();
        for (const ComponentDesc& c : o->components)
            if (c.type && c.type->sceneCheck && seen.insert(c.type).second) c.type->sceneCheck(scene);
        for (auto& child : o->children)
            open.push_back(child.get());
    }
}

// Parses and checks a template on first use, then serves it from the cache, keyed by the path
// without "scenes/". Checking its fields can load further templates through this same method, so
// calls nest.
Template SceneLibrary::LoadTemplate(const std::string& relPath) {
    if (auto it = templates_.find(relPath); it != templates_.end()) return it->second;
    std::string rel = "scenes/" + relPath;
    Confine(relPath, "scenes", rel);
    // This list holds the templates now being loaded, outermost first. If a.json names b.json and
    // b.json names a.json, the inner request finds "a.json" here and throws instead of recursing
    // forever. The cache cannot catch this, since a template enters it only when finished.
    for (auto& t : loadingTemplates_)
        if (t == relPath) throw LoadError(rel + ": the template contains itself");
    loadingTemplates_.push_back(relPath);
    // Takes the path off the list on every way out, so a template that failed to load is not later
    // mistaken for one that contains itself.
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{loadingTemplates_};
    json j = TakeJson(rel);
    if (!j.is_object() || !j.contains("object") || j.size() != 1)
        Fail(rel, "", "expected an object with one key \"object\" holding the template's root object");
    auto root = ParseObject(j["object"], rel, "/object", 1);
    ValidateFields({root}, rel);
    templates_[relPath] = root;
    return root;
}

// Checks structure and known keys only; field values are kept as raw json and checked by
// ValidateFields once the whole file is parsed, because they may name objects that come later. A
// root has depth 1, and the depth limit bounds this recursion and those that later walk the
// children.
std::shared_ptr<ObjectDesc> SceneLibrary::ParseObject(const json& j, const std::string& file,
                                                      const std::string& path, int depth) {
    if (!j.is_object()) Fail(file, path, "expected an object");
    if (depth > kMaxObjectDepth)
        Fail(file, path, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    auto o = std::make_shared<ObjectDesc>();
    o->file = file;
    static const std::set<std::string> keys = {"name",  "tag",      "active",     "position",
                                               "scale", "rotation", "components", "children"};
    for (auto& [k, v] : j.items())
        if (!keys.count(k))
            Fail(file, path + "/" + k,
                 "unknown key (expected name, tag, active, position, scale, rotation, components, children)");
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        Fail(file, path + "/name", "expected a non-empty string");
    o->name = j["name"].get<std::string>();
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) Fail(file, path + "/tag", "expected a string");
        o->tag = j["tag"].get<std::string>();
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) Fail(file, path + "/active", "expected a boolean");
        o->active = j["active"].get<bool>();
    }
    if (j.contains("position")) {
        if (!IsVec3Within(j["position"], kMaxPosition))
            Fail(file, path + "/position",
                 std::string(KindName(FieldKind::Vec3)) + " from -100000 to 100000");
        o->position = ReadVec3(j["position"]);
    }
    if (j.contains("scale")) {
        if (!IsVec3Within(j["scale"], kMaxScale))
            Fail(file, path + "/scale", std::string(KindName(FieldKind::Vec3)) + " from -1000 to 1000");
        o->scale = ReadVec3(j["scale"], 1);
    }
    if (j.contains("rotation")) {
        if (!IsFloat(j["rotation"])) Fail(file, path + "/rotation", "expected a number (degrees)");
        o->rotation = j["rotation"].get<float>();
    }
    if (j.contains("components")) {
        const json& cs = j["components"];
        if (!cs.is_array()) Fail(file, path + "/components", "expected an array");
        for (size_t i = 0; i < cs.size(); ++i) {
            std::string cp = path + "/components/" + std::to_string(i);
            const json& c = cs[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                Fail(file, cp, "expected an object with a string \"type\"");
            ComponentDesc cd;
            cd.path = cp;
            // An unknown type is refused here, so later steps use the type pointer without a test.
            // The same holds for the field lookup below: every key stored in fields has a
            // FieldSpec, which ValidateFields and Instantiate rely on when they dereference it.
            cd.type = Registry::Get().Find(c["type"].get<std::string>());
            if (!cd.type)
                Fail(file, cp + "/type", "unknown component type '" + c["type"].get<std::string>() + "'");
            cd.fields = json::object();
            for (auto& [k, v] : c.items()) {
                if (k == "type") continue;
                // "enabled" belongs to every component and is kept outside fields, so it never
                // reaches a field setter.
                if (k == "enabled") {
                    if (!v.is_boolean()) Fail(file, cp + "/enabled", "expected a boolean");
                    cd.enabled = v.get<bool>();
                    continue;
                }
                if (!cd.type->FindField(k)) Fail(file, cp + "/" + k, "unknown field of " + cd.type->name);
                // Before the value is copied (a copy walks it recursively).
                if (NestingOf(v) > kMaxValueDepth)
                    Fail(file, cp + "/" + k,
                         "a value nested deeper than " + std::to_string(kMaxValueDepth) + " levels");
                cd.fields[k] = v;
            }
            o->components.push_back(std::move(cd));
        }
    }
    if (j.contains("children")) {
        const json& ch = j["children"];
        if (!ch.is_array()) Fail(file, path + "/children", "expected an array");
        for (size_t i = 0; i < ch.size(); ++i)
            o->children.push_back(
                ParseObject(ch[i], file, path + "/children/" + std::to_string(i), depth + 1));
    }
    return o;
}

// Gathers all names of the file before checking any value, so a field may refer to an object
// further down. The table is a multimap so that duplicate names survive to be noticed: they are
// allowed as long as no field refers to them. It holds plain pointers, so objects sharing the
// table do not keep each other alive.
void SceneLibrary::ValidateFields(const std::vector<std::shared_ptr<ObjectDesc>>& roots,
                                  const std::string& file) {
    auto names = std::make_shared<std::multimap<std::string, const ObjectDesc*>>();
    std::vector<const ObjectDesc*> all;
    std::function<void(const ObjectDesc&)> collect = [&](const ObjectDesc& o) {
        names->emplace(o.name, &o);
        all.push_back(&o);
        for (auto& c : o.children)
            collect(*c);
    };
    for (auto& r : roots)
        collect(*r);
    for (auto& r : roots)
        r->names = names;
    // Every object of the file shares the table (children need it for their fields).
    std::function<void(ObjectDesc&)> share = [&](ObjectDesc& o) {
        o.names = names;
        for (auto& c : o.children)
            share(*c);
    };
    for (auto& r : roots)
        share(*r);
    // Comes after the table is shared, since ValidateValue looks names up through the owner's own
    // table.
    for (const ObjectDesc* o : all)
        for (const ComponentDesc& cd : o->components)
            for (auto& [k, v] : cd.fields.items())
                ValidateValue(*cd.type->FindField(k), v, *o, file, cd.path + "/" + k);
}

namespace {
// Gives the key under which a binding carries its argument. The empty result for None is not used
// as a key, because ValidateBinding returns before looking for an argument.
const char* ArgKey(OpArgKind k) {
    switch (k) {
    case OpArgKind::Int:
        return "int";
    case OpArgKind::Float:
        return "float";
    case OpArgKind::Bool:
        return "bool";
    case OpArgKind::String:
        return "string";
    case OpArgKind::None:
        break;
    }
    return "";
}

template <class Lookup>
void ValidateBinding(const json& v, Lookup& lookup, const std::string& file, const std::string& path) {
    if (!v.is_object()) Fail(file, path, std::string("expected ") + KindName(FieldKind::Binding));
    static const std::set<std::string> keys = {"object", "op", "int", "float", "bool", "string"};
    int args = 0;
    for (auto& [k, e] : v.items()) {
        if (!keys.count(k))
            Fail(file, path + "/" + k,
                 "unknown key (expected object, op and at most one of int, float, bool, string)");
        // Counts the argument keys: every known key other than object and op adds one.
        args += k != "object" && k != "op";
    }
    if (!v.contains("object") || !v["object"].is_string())
        Fail(file, path + "/object", "expected an object name");
    const ObjectDesc* target = lookup(v["object"].get<std::string>());
    if (!v.contains("op") || !v["op"].is_string() || v["op"].get<std::string>().empty())
        Fail(file, path + "/op", "expected the name of an operation");
    const std::string op = v["op"].get<std::string>();
    const OpArgKind* takes = nullptr;
    // Components are searched in file order and the first whose type has the operation decides the
    // argument kind.
    for (auto& cd : target->components)
        if (auto it = cd.type->opArgs.find(op); it != cd.type->opArgs.end()) {
            takes = &it->second;
            break;
        }
    if (!takes)
        Fail(file, path + "/op",
             "no component of object '" + target->name + "' has an operation '" + op + "'");
    const char* want = ArgKey(*takes);
    if (*takes == OpArgKind::None) {
        if (args) Fail(file, path, "operation '" + op + "' takes no argument");
        return;
    }
    if (args != 1 || !v.contains(want))
        Fail(file, path, "operation '" + op + "' takes one argument, given as \"" + want + "\"");
    const json& a = v[want];
    bool ok = *takes == OpArgKind::Int     ? IsInt(a)
              : *takes == OpArgKind::Float ? IsFloat(a)
              : *takes == OpArgKind::Bool  ? a.is_boolean()
                                           : a.is_string();
    if (!ok)
        Fail(file, path + "/" + want,
             std::string("expected ") + (*takes == OpArgKind::Int     ? kIntExpected
                                         : *takes == OpArgKind::Float ? "a number"
                                         : *takes == OpArgKind::Bool  ? "a boolean"
                                                                      : "a string"));
}
} // namespace

// Checks what component types demand of their surroundings, for the scene's components and for
// those in templates reachable through their fields. Template components are held to the scene's
// own objects: something that exists only inside a template does not satisfy a need for a service,
// tag or name. The first unmet need throws.
void SceneLibrary::ValidateNeeds(const std::vector<std::shared_ptr<ObjectDesc>>& roots,
                                 const std::string& file) {
    // The scene's own objects, each with whether it is active in the file.
    struct SceneObjectDesc {
        const ObjectDesc* desc;
        bool active;
    };
    std::vector<SceneObjectDesc> scene;
    // Components held to the scene, with where they are, for the message.
    struct Holder {
        const ObjectDesc* object;
        const ComponentDesc* component;
        std::string where;
    };
    std::vector<Holder> holders;
    std::set<const ObjectDesc*> seenTemplates;
    auto objectName = [](const ObjectDesc& o) { return "object '" + o.name + "'"; };

    // Declared before it is defined because it and holdTemplatesOf call each other: a template's
    // components may name further templates.
    std::function<void(const ObjectDesc&, const std::string&)> holdTemplateTree;
    // Components of templates a component's fields name (items cloned at run time) answer to this scene too.
    auto holdTemplatesOf = [&](const ComponentDesc& cd, const std::string& where) {
        for (auto& [k, v] : cd.fields.items()) {
            const FieldSpec* f = cd.type->FindField(k);
            if (!f || f->kind != FieldKind::Template) continue;
            std::vector<std::string> paths;
            if (v.is_string()) paths.push_back(v.get<std::string>());
            if (v.is_array())
                for (auto& e : v)
                    if (e.is_string()) paths.push_back(e.get<std::string>());
            for (const std::string& p : paths) {
                Template t = LoadTemplate(p);
                // Each template is entered once, however many fields name it, which also keeps the
                // walk short when templates share others. The message therefore names the first
                // field that led there. Plain pointers suffice because the template cache keeps
                // the trees alive.
                if (!t || !seenTemplates.insert(t.get()).second) continue;
                holdTemplateTree(*t, "which the field " + k + " of " + where + " names");
            }
        }
    };
    holdTemplateTree = [&](const ObjectDesc& o, const std::string& via) {
        for (const ComponentDesc& cd : o.components) {
            holders.push_back({&o, &cd, objectName(o) + " of " + o.file + ", " + via});
            holdTemplatesOf(cd, objectName(o) + " (" + o.file + ": " + cd.path + ")");
        }
        for (auto& c : o.children)
            holdTemplateTree(*c, via);
    };
    std::function<void(const ObjectDesc&, bool)> walk = [&](const ObjectDesc& o, bool parentActive) {
        // An object is active only if all its ancestors are, so an active child under an inactive
        // parent does not count as a provider of a service.
        const bool active = parentActive && o.active;
        scene.push_back({&o, active});
        for (const ComponentDesc& cd : o.components)
            holders.push_back({&o, &cd, cd.path + " (" + objectName(o) + ")"});
        for (auto& c : o.children)
            walk(*c, active);
    };
    for (auto& r : roots)
        walk(*r, true);
    // Templates after the scene's own components, so the scene's faults are named first.
    for (size_t i = 0, n = holders.size(); i < n; ++i)
        holdTemplatesOf(*holders[i].component,
                        objectName(*holders[i].object) + " (" + holders[i].component->path + ")");

    // Asks the prototype of each component's type, so no live object is needed. Children are not
    // searched. A need without a test is met by any object.
    auto carries = [](const ObjectDesc& o, const SceneNeed& need) {
        if (!need.accepts) return true;
        for (const ComponentDesc& cd : o.components)
            if (need.accepts(Registry::Get().Prototype(*cd.type))) return true;
        return false;
    };
    auto anyInScene = [&](auto&& test) {
        for (const SceneObjectDesc& s : scene)
            if (test(s)) return true;
        return false;
    };
    for (const Holder& h : holders) {
        const ComponentDesc& cd = *h.component;
        for (const SceneNeed& need : cd.type->needs) {
            std::string missing;
            switch (need.kind) {
            case SceneNeed::Kind::Service:
                // Only a service asks for an active object; the tagged and named cases below
                // accept inactive ones as well.
                if (!anyInScene([&](const SceneObjectDesc& s) { return s.active && carries(*s.desc, need); }))
                    missing = need.description + " on an active object; the scene has none";
                break;
            case SceneNeed::Kind::OnObject:
                if (!carries(*h.object, need)) missing = need.description + " on its own object";
                break;
            case SceneNeed::Kind::Tagged:
                if (!anyInScene([&](const SceneObjectDesc& s) {
                        return s.desc->tag == need.name && carries(*s.desc, need);
                    }))
                    missing =
                        need.description + " (an object tagged \"" + need.name + "\"); the scene has none";
                break;
            case SceneNeed::Kind::Named:
                if (!anyInScene([&](const SceneObjectDesc& s) { return s.desc->name == need.name; }))
                    missing =
                        need.description + " (an object named \"" + need.name + "\"); the scene has none";
                break;
            case SceneNeed::Kind::FieldSet:
                // Presence is tested first because json must not be indexed by a missing key when
                // it is const. An explicit null counts as not set.
                if (!cd.fields.contains(need.name) || cd.fields[need.name].is_null())
                    missing = "its field " + need.name + " set (" + need.description + ")";
                break;
            case SceneNeed::Kind::TemplateWith: {
                const bool given = cd.fields.contains(need.name) && cd.fields[need.name].is_string();
                Template t = given ? LoadTemplate(cd.fields[need.name].get<std::string>()) : nullptr;
                // The component has to sit on the template's root object; one on a child does not
                // meet the need.
                if (!t || !carries(*t, need))
                    missing = "its field " + need.name + " to name a template with " + need.description;
                break;
            }
            }
            if (!missing.empty())
                throw LoadError(file + ": " + h.where + ": " + cd.type->name + " needs " + missing);
        }
    }
}

// Returns quietly for a good value and throws otherwise, without changing it. Null is accepted for
// objects, components, templates, sprites, clips and controllers, meaning none, but not for plain
// values or in place of an array.
void SceneLibrary::ValidateValue(const FieldSpec& f, const json& v, const ObjectDesc& owner,
                                 const std::string& file, const std::string& path) {
    if (f.array) {
        if (!v.is_array()) Fail(file, path, std::string("expected an array of ") + KindName(f.kind) + "s");
        // Each element is checked as a single value by a copy of the spec with the array flag off,
        // so limits and type tests carry over and the path gains the index, such as ".../2".
        FieldSpec elem = f;
        elem.array = false;
        for (size_t i = 0; i < v.size(); ++i)
            ValidateValue(elem, v[i], owner, file, path + "/" + std::to_string(i));
        return;
    }
    auto expect = [&](bool ok) {
        if (!ok) Fail(file, path, std::string("expected ") + KindName(f.kind));
    };
    auto lookup = [&](const std::string& name) -> const ObjectDesc* {
        auto [lo, hi] = owner.names->equal_range(name);
        if (lo == hi) Fail(file, path, "no object '" + name + "'");
        // Two objects of one name would make the reference depend on which is found first, so the
        // range from equal_range must hold exactly one entry.
        if (std::next(lo) != hi) Fail(file, path, "object name '" + name + "' is not unique in the file");
        return lo->second;
    };
    switch (f.kind) {
    case FieldKind::Binding:
        ValidateBinding(v, lookup, file, path);
        break;
    case FieldKind::Bool:
        expect(v.is_boolean());
        break;
    case FieldKind::Int:
        expect(IsInt(v));
        break;
    case FieldKind::Float: {
        expect(IsFloat(v));
        const double x = v.get<double>();
        // Both ends are included unless lowOpen is set. With low 0, high 10 and lowOpen, 0 is
        // refused and 10 passes; without lowOpen both pass.
        if (x < f.low || x > f.high || (f.lowOpen && x == f.low)) {
            char range[96];
            std::snprintf(range, sizeof range, f.lowOpen ? "above %g and at most %g" : "from %g to %g", f.low,
                          f.high);
            Fail(file, path, std::string("expected a number ") + range);
        }
        break;
    }
    case FieldKind::String:
        expect(v.is_string());
        break;
    case FieldKind::Vec2:
        expect(IsNumberArray(v, 2, 2));
        break;
    case FieldKind::Vec3:
        expect(IsNumberArray(v, 2, 3));
        break;
    case FieldKind::Color:
        expect(IsNumberArray(v, 3, 4));
        for (auto& c : v)
            expect(c.get<double>() >= 0 && c.get<double>() <= 1);
        break;
    case FieldKind::Object:
        if (v.is_null()) break;
        expect(v.is_string());
        lookup(v.get<std::string>());
        break;
    case FieldKind::Component: {
        if (v.is_null()) break;
        expect(v.is_string());
        const ObjectDesc* target = lookup(v.get<std::string>());
        bool ok = false;
        for (auto& cd : target->components)
            if (f.accepts(Registry::Get().Prototype(*cd.type))) ok = true;
        if (!ok)
            Fail(file, path, "object '" + target->name + "' has no component of the type this field needs");
        break;
    }
    case FieldKind::Template:
        if (v.is_null()) break;
        expect(v.is_string());
        try {
            // Loaded for its checks, with the result left in the cache for Instantiate. A failure
            // is wrapped with this field's place, so nested templates give a message that leads
            // from the outer file to the inner fault.
            LoadTemplate(v.get<std::string>());
        } catch (const LoadError& e) {
            Fail(file, path, std::string("bad template: ") + e.what());
        }
        break;
    case FieldKind::Sprite:
        // An empty name is accepted like null and is not looked up in the sprite table.
        if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) break;
        expect(v.is_string());
        if (!sprites_.Find(v.get<std::string>()))
            Fail(file, path, "no sprite '" + v.get<std::string>() + "' in assets/sprites.json");
        break;
    case FieldKind::Clip:
        if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) break;
        expect(v.is_string());
        if (!sounds_.Find(v.get<std::string>()))
            Fail(file, path, "no sound clip '" + v.get<std::string>() + "' in assets/sounds.json");
        break;
    case FieldKind::Controller:
        if (v.is_null()) break;
        expect(v.is_string());
        try {
            LoadController(v.get<std::string>());
        } catch (const LoadError& e) {
            Fail(file, path, std::string("bad animation controller: ") + e.what());
        }
        break;
    }
}

// Caches by the path without "scenes/", and only after parsing succeeded, so a controller that
// failed is tried again on the next request.
std::shared_ptr<const ControllerDesc> SceneLibrary::LoadController(const std::string& relPath) {
    if (auto it = controllers_.find(relPath); it != controllers_.end()) return it->second;
    std::string rel = "scenes/" + relPath;
    Confine(relPath, "scenes", rel);
    auto desc = ParseController(TakeJson(rel), rel, *this);
    controllers_[relPath] = desc;
    return desc;
}

// Works in two passes: first every object and component of all roots is created, then the fields
// are set. A field can thus point at an object later in the tree, which would not exist yet in a
// single pass. The roots must have been through ValidateFields, which supplies the name tables.
// The result lists each parent before its children.
std::vector<SceneObject*> SceneLibrary::Instantiate(Engine& e,
                                                    const std::vector<std::shared_ptr<ObjectDesc>>& roots,
                                                    SceneObject* parent) {
    std::map<const ObjectDesc*, SceneObject*> made;
    std::map<const SceneObject*, const ObjectDesc*> descOf;
    std::vector<std::pair<const ComponentDesc*, Component*>> comps;
    std::vector<SceneObject*> order;
    std::function<void(const ObjectDesc&, SceneObject*)> build = [&](const ObjectDesc& d, SceneObject* p) {
        auto obj = std::make_shared<SceneObject>(d.name);
        obj->tag = d.tag;
        obj->transform.localPosition = d.position;
        obj->transform.localScale = d.scale;
        obj->transform.localRotation = d.rotation;
        obj->activeSelf_ = d.active;
        SceneObject* raw = obj.get();
        // The object is attached before its components are added and before its children are
        // built, so each child is attached to a parent that already has its own place.
        e.Attach(obj, p);
        made[&d] = raw;
        descOf[raw] = &d;
        order.push_back(raw);
        for (auto& cd : d.components) {
            Component* c = raw->AddComponentOfType(*cd.type);
            c->enabled_ = cd.enabled;
            comps.push_back({&cd, c});
        }
        for (auto& ch : d.children)
            build(*ch, raw);
    };
    for (auto& r : roots)
        build(*r, parent);
    try {
        for (auto& [cd, c] : comps) {
            // Names resolve in the table of the component's own object, so roots from different
            // files can be built together. The context lasts for one turn of this loop; setters
            // must copy what they need.
            InstanceContext ctx{descOf[&c->gameObject()]->names.get(), &made, this};
            // Only fields written in the file are set; the others keep whatever value the
            // component was created with.
            for (auto& [k, v] : cd->fields.items()) {
                const FieldSpec* f = cd->type->FindField(k);
                f->set(*c, FieldData{&v, &ctx});
            }
        }
    } catch (...) {
        // A template read again after the caches were cleared may have gone
        // bad: nothing half made stays in the scene.
        for (auto& r : roots)
            e.Destroy(made[r.get()]);
        throw;
    }
    return order;
}

} // namespace sp
