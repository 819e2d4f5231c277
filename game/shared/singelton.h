// Single-instance components.
//
// Singelton<T>: the one component of class T in the whole application, reached
// through Instance(), which finds it (or makes an object named after the class
// with a new T) on demand. On creation a second copy destroys its whole object,
// so a persistent instance from the start scene keeps its place when the start
// scene loads again.
//
// LookupInstance<X>: the MyInstance lookup of the controllers and services:
// a read of the engine's service table, which the loader fills when a scene is
// set up; it never creates one. A service switched off since (inactive or
// destroyed) reads as null and is one logged error; callers go without it.
//
// Nothing is cached in the process: each engine has its own table.
#pragma once

#include "platform/core/engine.h"

namespace game {

template <class X> X* LookupInstance() {
    return sp::engine().Service<X>();
}

template <class T> class Singelton : public sp::Component {
  public:
    bool dontDestroy = false;

    static T* Instance() {
        sp::Engine& e = sp::engine();
        if (e.services().Find(typeid(T))) return e.Service<T>();
        // None in the scene: made now (its Awake puts it in the table).
        const sp::TypeDesc* d = sp::Registry::Get().FindByCppType(typeid(T));
        sp::SceneObject* o = e.CreateObject(d ? d->name : "Singelton");
        return o->AddComponent<T>();
    }

    void Awake() override {
        sp::Engine& e = sp::engine();
        // A copy that Instance() already handed out is the instance itself, not a rival.
        if (sp::Component* kept = e.services().Peek(typeid(T)); kept && kept != this) {
            e.Destroy(&gameObject());
            return;
        }
        const sp::TypeDesc* d = sp::Registry::Get().FindByCppType(typeid(T));
        e.services().Put(*this, d ? d->name : "Singelton");
        if (dontDestroy) e.DontDestroyOnLoad(&gameObject());
    }
};

} // namespace game
