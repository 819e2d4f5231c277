// Scene data: the scene index, scene files, templates and animation
// controllers under scenes/, and the sprite and sound catalogs under assets/.
//
// Everything is parsed and validated before anything is created: a fault
// raises LoadError with one message naming the file, the JSON path and what
// was expected, and the running scene is left as it was. Paths in scene data
// are relative to scenes/ and may not leave it.
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/json_file.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/render/sprite.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace sp {

class Engine;
struct ControllerDesc;

struct ComponentDesc {
    const TypeDesc* type = nullptr;
    bool enabled = true;
    nlohmann::json fields; ///< validated authored values, by field name
    std::string path;      ///< JSON path, for messages
};

struct ObjectDesc {
    std::string name, tag = "Untagged";
    bool active = true;
    Vec3 position{}, scale{1, 1, 1};
    float rotation = 0;
    std::vector<ComponentDesc> components;
    std::vector<std::shared_ptr<ObjectDesc>> children;
    std::string file; ///< file the object came from
    /// Objects of the same file by name (set on the file's root objects; shared).
    std::shared_ptr<std::multimap<std::string, const ObjectDesc*>> names;
};

struct SceneDesc {
    int index = 0;
    std::string name, file;
    Color background{0, 0, 0, 1};
    std::vector<std::shared_ptr<ObjectDesc>> roots;
};

class SceneLibrary {
  public:
    explicit SceneLibrary(std::string root);

    const std::string& root() const { return root_; }
    /// Reads scenes/index.json and the catalogs; throws LoadError.
    void LoadIndex();
    bool indexLoaded() const { return indexLoaded_; }
    int sceneCount() const { return int(sceneFiles_.size()); }
    bool HasScene(int index) const { return sceneFiles_.count(index) > 0; }
    /// The indices scenes/index.json lists, in ascending order.
    std::vector<int> SceneIndices() const;
    std::string SceneName(int index) const;

    /// Parsed and validated scene; cached. Throws LoadError.
    std::shared_ptr<const SceneDesc> Scene(int index);
    /// Reads and parses one more of the files scene `index` uses (its own
    /// file, then the templates and animation controllers it names) and keeps
    /// the documents for the next Scene(index), which then only builds them,
    /// and for NamedStrings(index): a shell can spread a scene's first read
    /// over frames. True once none is left. Throws LoadError as Scene would
    /// (which then says it again).
    bool ReadAhead(int index);
    /// Every string of scene `index`'s data, with those of the templates and
    /// animation controllers it names (the asset build decides the scene's
    /// art from the same strings; the shells its music). Throws LoadError.
    std::set<std::string> NamedStrings(int index) const;
    /// Parses a scene file given by path relative to the root (tests, tools).
    std::shared_ptr<const SceneDesc> SceneFile(const std::string& relPath, int index = -1);
    Template LoadTemplate(const std::string& relPath);
    std::shared_ptr<const ControllerDesc> LoadController(const std::string& relPath);

    const SpriteCatalog& sprites() const { return sprites_; }
    const SoundCatalog& sounds() const { return sounds_; }
    SpriteCatalog& mutableSprites() { return sprites_; }
    SoundCatalog& mutableSounds() { return sounds_; }

    /// Creates the objects of `roots` (their whole trees) under `parent`; sets
    /// authored fields. Returns the created objects in hierarchy order.
    std::vector<SceneObject*> Instantiate(Engine& e, const std::vector<std::shared_ptr<ObjectDesc>>& roots,
                                          SceneObject* parent);

    /// Resolves a path inside scenes/ or assets/; throws LoadError if it leaves them.
    std::string Confine(const std::string& rel, const std::string& folder, const std::string& where) const;

  private:
    nlohmann::json ReadJson(const std::string& relPath) const;
    std::shared_ptr<ObjectDesc> ParseObject(const nlohmann::json& j, const std::string& file,
                                            const std::string& path, int depth);
    void ValidateFields(const std::vector<std::shared_ptr<ObjectDesc>>& roots, const std::string& file);
    /// The scene checks of the component types the scene holds (TypeDesc::sceneCheck).
    void RunSceneChecks(const SceneDesc& scene);
    /// What the scene's components (and those of the templates its fields name) need of it.
    void ValidateNeeds(const std::vector<std::shared_ptr<ObjectDesc>>& roots, const std::string& file);
    void ValidateValue(const FieldSpec& f, const nlohmann::json& v, const ObjectDesc& owner,
                       const std::string& file, const std::string& path);

    std::string root_;
    bool indexLoaded_ = false;
    std::map<int, std::pair<std::string, std::string>> sceneFiles_; // index -> (name, file)
    std::map<int, std::shared_ptr<const SceneDesc>> scenes_;
    /// The strings of `doc`, and the files among them (templates, controllers) as paths under the root.
    void CollectNames(const nlohmann::json& doc, std::set<std::string>& strings,
                      std::vector<std::string>& files) const;
    /// The document of `relPath`: the one read ahead (taken), else read now.
    nlohmann::json TakeJson(const std::string& relPath);
    struct ReadingAhead {
        std::vector<std::string> files; // still to read
        std::set<std::string> visited;  // read (or being read)
    };
    std::map<std::string, nlohmann::json> readAhead_; // file -> its document, until built
    std::map<int, ReadingAhead> readingAhead_;        // scene -> the files it uses, read so far
    std::map<std::string, Template> templates_;
    std::map<std::string, std::shared_ptr<const ControllerDesc>> controllers_;
    std::vector<std::string> loadingTemplates_; // cycle guard
    SpriteCatalog sprites_;
    SoundCatalog sounds_;
};

} // namespace sp
