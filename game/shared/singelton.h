// Single-instance components.
//
// Singelton<T>: the one component of class T in the whole application, reached
// through Instance(), which finds it (or makes an object named after the class
// with a new T) on demand. On creation a second copy destroys its whole object,
// so a persistent instance from the start scene keeps its place when the start
// scene loads again.
//
// LazyInstance<X>: the MyInstance lookup of the controllers and services: the
// first live X in the loaded scenes, cached; it never creates one. The cache
// outlives a scene change; a destroyed component reads as null, so the first
// access after a load finds the new scene's component.
#pragma once

#include "platform/core/engine.h"

namespace game {

/// A cached component counts only in the engine that is running (tools may hold several).
template <class X> bool CachedHere(const sp::Ref<X>& cache) {
    X* c = cache.get();
    return c && c->gameObject().owner() == &sp::engine();
}

template <class X> X* LookupInstance(sp::Ref<X>& cache) {
    if (!CachedHere(cache)) {
        X* found = sp::engine().FindObjectOfType<X>();
        cache = found ? found->template ref<X>() : sp::Ref<X>();
    }
    return cache.get();
}

template <class T> class Singelton : public sp::Component {
  public:
    bool dontDestroy = false;
    inline static sp::Ref<T> instance;

    static T* Instance() {
        if (!CachedHere(instance)) {
            T* found = sp::engine().FindObjectOfType<T>();
            if (!found) {
                const sp::TypeDesc* d = sp::Registry::Get().FindByCppType(typeid(T));
                sp::SceneObject* o = sp::engine().CreateObject(d ? d->name : "Singelton");
                found = o->AddComponent<T>();
            }
            instance = found->template ref<T>();
        }
        return instance.get();
    }

    void Awake() override {
        // A copy that Instance() already handed out is the instance itself, not a rival.
        if (CachedHere(instance) && instance.get() != this) {
            sp::engine().Destroy(&gameObject());
            return;
        }
        instance = this->template ref<T>();
        if (dontDestroy) sp::engine().DontDestroyOnLoad(&gameObject());
    }
};

} // namespace game
