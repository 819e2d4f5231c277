// The engine: owns the scene objects, runs the fixed 60 Hz tick, loads scenes,
// schedules timed sequences and delayed calls, and writes the trace.
//
// One tick, in order: input; the gesture service; pointer callbacks (canvas
// elements first, then colliders); Start of new components, then Update;
// timed sequences and delayed calls that are due; animation controllers; follow camera and tweens;
// destruction of what was marked this frame; a scene load asked for during the frame (destroy what is not
// persistent; create; every Awake; every OnEnable; every Start), so the new scene's first frame is the next
// one. Time is counted in integer ticks, so waits land on exact frames.
//
// Errors: an exception that leaves a component's code during the tick (a
// frame step, a callback, a timed sequence, a delayed call, a load error
// from cloning a template) is one "error: ..." line in the log and goes to
// onError; the running scene goes on. A scene that fails while it is being
// set up cannot go on: its objects go and the start scene is shown again.
// Destroying the engine takes every live object through OnDisable and
// OnDestroy, as a scene change would.
#pragma once

#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/services.h"
#include "platform/core/settings.h"
#include "platform/core/trace.h"
#include "platform/input/input.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sp {

class SceneLibrary;
struct SceneDesc;
class GestureService;
class Camera;
class SpriteCatalog;
class BoxCollider2D;
class AudioBackend;
class Tweens;
class CanvasPointer;

struct EngineConfig {
    std::string root;  ///< project folder holding scenes/ and assets/
    uint32_t seed = 1; ///< the random generator's seed
};

class Engine {
  public:
    static constexpr int kTicksPerSecond = 60;
    static constexpr float deltaTime = 1.0f / 60.0f;
    static constexpr float kScreenWidth = 1920, kScreenHeight = 1080;
    /// The pose clock the idle motions of a scene share (a breathing panda, a
    /// turning windmill, the hint hand): they change what they show only on
    /// frames that are a multiple of this, 12 poses a second, so an idle scene
    /// changes its picture on those frames alone.
    static constexpr int kPoseTicks = 5;

    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine the game runs in (the most recently created live one).
    static Engine& Current();
    static bool HasCurrent();

    // Time
    int64_t frame() const { return frame_; }
    /// Game time in seconds at the start of this frame.
    double time() const { return double(frame_) / kTicksPerSecond; }
    /// Whether this frame is one of the shared pose clock's (kPoseTicks).
    bool poseFrame() const { return frame_ % kPoseTicks == 0; }
    /// The slow clock's frames (every second pose frame, 6 a second): a
    /// shell may show the poses of slow idle motions (a breath) on these alone.
    static bool SlowPoseFrame(int64_t frame) { return frame % (2 * kPoseTicks) == 0; }
    /// An animation took a new pose in the tick now running: `slow`, one of a
    /// slow idle motion that lands no key, else any other.
    void NotePose(bool slow) { (slow ? slowPoses_ : otherPoses_) = true; }
    /// Whether the last tick's new poses were all slow ones (and there were some).
    bool onlySlowPoses() const { return slowPoses_ && !otherPoses_; }

    Random& random() { return random_; }
    Input& input() { return input_; }
    Trace& trace() { return trace_; }
    SceneLibrary& library() { return *library_; }
    /// The canvas element a finger is dragging now, drawn over the rest of the canvas; or null.
    const SceneObject* draggedCanvasElement() const;
    /// A canvas element lifted by other means than a finger (a picture held
    /// by a tap): drawn over the rest of the canvas as a dragged one is; null
    /// puts it back in its place.
    void LiftCanvasElement(SceneObject* element);
    /// The canvas element drawn over the rest: the dragged one, else the lifted one.
    const SceneObject* canvasElementOnTop() const;
    const SpriteCatalog& sprites() const;
    GestureService& gestures();
    bool gesturesExist() const { return gesturesCreated_; }
    Tweens& tweens();
    void SetAudioBackend(AudioBackend* backend) { audio_ = backend; }
    AudioBackend* audioBackend() const { return audio_; }
    /// The grown-ups' settings (the shells fill them; the defaults otherwise).
    SettingsService& settings() { return settings_; }

    /// Writes a line to the debug log (and the trace).
    void Log(const std::string& text);
    /// Logs "error: <text>" and hands the text to onError.
    void ReportError(const std::string& text);
    /// Where errors go besides the log: the shells print or show them.
    std::function<void(const std::string& text)> onError;
    void Emit(const TraceEvent& e) { trace_.Emit(frame_, e); }

    // Objects
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    /// Clones a template under `parent` (or at the root); the clone keeps the
    /// template's local placement. Awake and OnEnable run now, Start next tick.
    SceneObject* Instantiate(const Template& t, Transform* parent = nullptr);
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    /// Makes a root object survive scene loads.
    void DontDestroyOnLoad(SceneObject* object);

    /// First active object with the tag, in hierarchy order.
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindGameObjectsWithTag(const std::string& tag) const;
    /// First active object with the name.
    SceneObject* Find(const std::string& name) const;
    /// First live component of type T on an active object.
    template <class T> T* FindObjectOfType() const {
        T* found = nullptr;
        ForEachObject([&](SceneObject& o) {
            if (found || !o.activeInHierarchy() || o.destroyed()) return;
            found = o.GetComponent<T>();
        });
        return found;
    }
    template <class T> std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        ForEachObject([&](SceneObject& o) {
            if (!o.activeInHierarchy() || o.destroyed()) return;
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
        });
        return out;
    }
    /// Visits every live object, roots first, each followed by its children.
    template <class F> void ForEachObject(F&& fn) const {
        for (size_t i = 0; i < roots_.size(); ++i)
            if (roots_[i]) VisitTree(*roots_[i], fn); // null: a root destroyed just now
    }
    /// The root objects in hierarchy order (in OnDisable and OnDestroy of a
    /// teardown, a root that has gone already may be a null entry).
    const std::vector<SceneObject*>& roots() const { return roots_; }

    // Services (see services.h)
    /// The scene's service of type T: null when the scene has none, and null
    /// with one logged error when it has been switched off since.
    template <class T> T* Service() { return static_cast<T*>(LookUpService(typeid(T))); }
    /// The service that serves as the interface I (TypeBuilder::ServesAs), or null.
    template <class I> I* ServiceAs() { return dynamic_cast<I*>(LookUpService(typeid(I))); }
    Component* LookUpService(const std::type_info& t);
    ServiceTable& services() { return services_; }

    /// The engine's reader of type T (frame_reader.h), or null when the game registered none.
    template <class T> T* Reader() const {
        for (const auto& r : readers_)
            if (auto* t = dynamic_cast<T*>(r.get())) return t;
        return nullptr;
    }

    // Cameras and 2D queries
    Camera* mainCamera() const;
    /// The topmost collider at a world point (highest drawing order, then latest in hierarchy).
    BoxCollider2D* OverlapPoint(Vec2 world) const;

    // Scenes
    /// Loads scene `index` at the end of this frame, before the next one begins.
    void LoadScene(int index);
    /// Loads now; on failure the running scene stays and `error` says why.
    bool LoadSceneNow(int index, std::string* error = nullptr);
    /// Whether the load onSceneLoaded reports now was asked for by a timed
    /// sequence (a game that completed waits, then loads the start scene)
    /// rather than by a touch, a key or a frame's code.
    bool sceneLoadedByTimedSequence() const { return loadingByRoutine_; }
    int activeSceneIndex() const { return sceneIndex_; }
    const std::string& activeSceneName() const { return sceneName_; }
    /// The scene's background colour (letterbox and clear).
    Color background() const { return background_; }

    // Timed sequences and delayed calls (used through Component)
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(Component& owner);
    void Invoke(Component& owner, const std::string& op, float delaySeconds);
    void CancelInvoke(Component& owner);
    /// Calls a registered operation by name; false when the type has none.
    bool CallOperation(Component& target, const std::string& op, const OpArg& arg = {});

    /// Runs one fixed tick.
    void Tick(const InputFrame& input = {});

    /// Hooks for whoever needs to act on scene loads (the renderer, tests).
    std::function<void(int index)> onSceneLoaded;
    /// Called once the scene's data is read, before the running scene goes:
    /// false (with the reason) abandons the load and the running scene stays.
    std::function<bool(int index, std::string* error)> prepareScene;
    /// Asked before a load that LoadScene scheduled: false keeps the running
    /// scene going and asks again next frame (the web shell fetching a
    /// scene's art). Loads by LoadSceneNow do not ask.
    std::function<bool(int index)> sceneReady;

    // Used by the loader and the object model.
    void Attach(std::shared_ptr<SceneObject> object, SceneObject* parent);
    void Reparent(SceneObject& object, SceneObject* parent);
    void ActivationChanged(SceneObject& object, bool wasActive);
    void ComponentEnabledChanged(Component& c);
    void ComponentAdded(Component& c);
    void RunAwakeAndEnable(const std::vector<SceneObject*>& created);

  private:
    template <class F> static void VisitTree(SceneObject& o, F& fn) {
        fn(o);
        for (size_t i = 0; i < o.children().size(); ++i)
            VisitTree(*o.children()[i], fn);
    }
    struct RoutineEntry {
        Ref<Component> owner;
        Component* ownerRaw;
        Routine::Handle handle;
        uint64_t order;
        bool running = false;   // inside resume(): its frame may not be destroyed yet
        bool cancelled = false; // stopped while running: the frame goes once resume() returns
    };
    struct InvokeEntry {
        Ref<Component> owner;
        std::string op;
        int64_t dueTick;
        uint64_t order;
    };
    bool SetUpScene(int index, const SceneDesc& desc, std::string* failure);
    /// OnDisable and OnDestroy of the object and all below it, which then go;
    /// a root leaves a hole in roots_ that CloseRootHoles closes.
    void DestroyNow(SceneObject& object);
    void CloseRootHoles();
    /// Offers every service component of the objects to the table.
    void OfferServices(const std::vector<SceneObject*>& created);
    /// Runs `fn`; an exception becomes one logged error naming `step` and the component.
    template <class F> bool Guard(const char* step, const Component* c, F&& fn);
    void ResumeRoutine(size_t index);
    /// Start of every queued component; `guarded`: a failing Start is logged and the rest go on.
    void RunPendingStarts(bool guarded = true);
    void RunUpdates();
    void RunRoutines();
    void RunInvokes();
    void RunPointer();
    void FlushDestroyed();
    void EmitClones();
    template <class T> void StepAll(std::vector<Ref<Component>>& list);
    void EnableTree(SceneObject& o);
    void DisableTree(SceneObject& o);

    EngineConfig config_;
    Random random_;
    Input input_;
    Trace trace_;
    std::unique_ptr<SceneLibrary> library_;
    std::unique_ptr<GestureService> gestures_;
    std::unique_ptr<Tweens> tweens_;
    bool gesturesCreated_ = false;
    bool slowPoses_ = false, otherPoses_ = false; // NotePose in the last tick
    AudioBackend* audio_ = nullptr;
    SettingsService settings_;
    ServiceTable services_;
    int64_t frame_ = 0;
    uint64_t order_ = 0;
    std::vector<std::shared_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    size_t rootHoles_ = 0; // roots destroyed since roots_ was last closed up
    size_t rootHint_ = 0;  // where the next root to destroy is looked for first (they go in order)
    std::vector<Component*> startQueue_;
    std::vector<Ref<SceneObject>> pendingClones_;
    std::vector<Ref<Component>> animators_, followCameras_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<std::shared_ptr<Component>> componentDestroyQueue_;
    int loading_ = 0; // > 0 while the loader creates objects: it runs their lifecycle itself
    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    int pendingScene_ = -1;
    bool pendingByRoutine_ = false; // the pending load was asked for by a timed sequence
    bool loadingByRoutine_ = false; // the load under way is that one
    int resuming_ = 0;              // timed sequences being resumed now (one may start another)
    uint64_t scenesShown_ = 0;      // scenes set up so far (a failed load may still show the start scene)
    int sceneIndex_ = -1;
    std::string sceneName_;
    Color background_{0, 0, 0, 1};
    Ref<Component> pointerTarget_;
    Ref<SceneObject> liftedCanvas_;
    std::vector<std::shared_ptr<FrameReader>> readers_;
    std::unique_ptr<CanvasPointer> canvasPointer_;
    Engine* previous_ = nullptr;
};

/// Shorthand for Engine::Current().
inline Engine& engine() {
    return Engine::Current();
}

/// A flag of the game held by the running engine (in its service table), read
/// and set like a bool: two engines in one process never share it.
class EngineFlag {
  public:
    explicit constexpr EngineFlag(const char* name) : name_(name) {}
    explicit operator bool() const { return engine().services().Flag(name_); }
    const EngineFlag& operator=(bool v) const {
        engine().services().Flag(name_) = v;
        return *this;
    }

  private:
    const char* name_;
};

} // namespace sp
