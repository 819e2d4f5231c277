// Scene objects, transforms and components: the engine's object model.
//
// A SceneObject has a name, a tag, an active flag, a transform and components.
// Objects and components are owned by the engine (shared_ptr); everyone else
// holds a Ref<T>, a weak reference that reads as null once the target has been
// destroyed at the end of the frame in which Destroy was asked for.
// Lifecycle steps of a component, in the order the engine runs them:
// Awake (creation, first time its object is active), OnEnable, Start (once,
// before its first Update), Update (each frame), OnDisable, OnDestroy.
#pragma once

#include "platform/core/math.h"
#include "platform/core/routine.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace sp {

class Component;
class Engine;
class SceneObject;
struct TypeDesc;

/// Weak reference to a scene object or component.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U> Ref(const std::shared_ptr<U>& s) : weak_(s), ptr_(s.get()) {}
    template <class U> Ref(const Ref<U>& o) : weak_(o.weak()), ptr_(o.get()) {
        if (!ptr_) weak_.reset();
    }
    /// Null when never set or destroyed.
    T* get() const { return weak_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    const std::weak_ptr<void>& weak() const { return weak_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

  private:
    std::weak_ptr<void> weak_;
    T* ptr_ = nullptr;
};

/// The place of a scene object: local position, scale and rotation (degrees
/// about z) relative to its parent; world values are derived.
class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vec3 localPosition{};
    Vec3 localScale{1, 1, 1};
    float localRotation = 0; // degrees about z

    SceneObject& gameObject() const { return owner_; }
    Transform* parent() const;
    const std::vector<SceneObject*>& children() const;
    int childCount() const { return int(children().size()); }
    Transform* GetChild(int i) const;

    Vec3 position() const; ///< world position
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    float rotation() const; ///< world rotation, degrees
    /// World point of a point given in this transform's local space.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    /// Reparents keeping the world position when `keepWorld`.
    void SetParent(Transform* parent, bool keepWorld = true);

  private:
    SceneObject& owner_;
};

class SceneObject : public std::enable_shared_from_this<SceneObject> {
  public:
    explicit SceneObject(std::string name);
    ~SceneObject();

    std::string name;
    std::string tag = "Untagged";
    Transform transform{*this};

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool destroyed() const { return destroyPending_; }
    bool persistent() const { return persistent_; }
    int sceneIndex() const { return sceneIndex_; }
    /// The engine that owns this object (tests and tools may run several).
    const Engine* owner() const { return owner_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    /// First live component of type T on this object, or null.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren() const;
    template <class T> T* AddComponent();
    Component* AddComponentOfType(const TypeDesc& type);

    Ref<SceneObject> ref() { return Ref<SceneObject>(shared_from_this()); }

  private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class SceneLibrary;
    void AttachComponent(std::shared_ptr<Component> c);
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool persistent_ = false;
    int sceneIndex_ = -1;
    const Engine* owner_ = nullptr;
    static constexpr size_t kNoSlot = size_t(-1);
    size_t slot_ = kNoSlot; // where the engine keeps it (kNoSlot: not, or no longer)
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

class Component : public std::enable_shared_from_this<Component> {
  public:
    virtual ~Component();

    SceneObject& gameObject() const { return *object_; }
    Transform& transform() const { return object_->transform; }
    const std::string& name() const { return object_->name; }
    const TypeDesc* type() const { return type_; }
    /// The registered type name ("ManagerPos"), or the C++ name when unregistered.
    std::string TypeName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }
    bool destroyPending() const { return destroyPending_; }

    template <class T> T* GetComponent() const { return object_->GetComponent<T>(); }

    /// Starts a timed sequence owned by this component; it runs to its first wait now.
    void StartRoutine(Routine routine);
    /// Starts a registered routine of this component's type by name; false if there is none.
    bool StartRoutineByName(const std::string& routineName);
    void StopAllRoutines();
    /// Calls the named operation of this component after `delaySeconds`.
    void Invoke(const std::string& operation, float delaySeconds);
    void CancelInvoke();

    // Lifecycle steps, overridden by components.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Pointer callbacks on the object's collider.
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}

    template <class T> Ref<T> ref() { return Ref<T>(std::static_pointer_cast<T>(shared_from_this())); }

  private:
    friend class Engine;
    friend class SceneObject;
    friend class SceneLibrary;
    SceneObject* object_ = nullptr;
    const TypeDesc* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not
    bool destroyPending_ = false;
    bool routinesStarted_ = false; // it has started a timed sequence (there may be some to stop)
};

template <class T> T* SceneObject::AddComponent() {
    auto c = std::make_shared<T>();
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

template <class T> T* SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
    return nullptr;
}

template <class T> T* SceneObject::GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
}

/// A weak reference to the component `c`, or a null one when there is none.
template <class T> Ref<T> RefTo(T* c) {
    return c ? c->template ref<T>() : Ref<T>();
}

} // namespace sp
