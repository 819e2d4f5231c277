// The scene's service table: the components others reach through MyInstance
// or Instance (the controllers, the sound tables, the panda, the progress bar,
// the hint controller, the camera rig), one per type, kept by the engine.
//
// The loader fills it when a scene is set up and when a template is cloned:
// every component of a service type is offered, and the first one on an
// active object wins (the first one at all, when none is active). A lookup
// is a read of the table, never a walk of the hierarchy. A service that has
// been switched off since (its object made inactive, or destroyed) reads as
// null, and the engine logs one error naming it; the run goes on.
//
// The table also holds the game's per-engine flags, so that nothing of a
// run's state lives in the process: two engines never share it.
#pragma once

#include "platform/core/object.h"

#include <map>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace sp {

class ServiceTable {
  public:
    struct Entry {
        Ref<Component> ref;
        std::string name;      ///< the registered type name, for the error
        std::string object;    ///< the object it sat on, for the error
        bool reported = false; ///< the switch-off was logged already
    };

    /// Offers a component of a service type (see above) under its own type, or
    /// under an interface it serves as; `name` is its type's name.
    void Offer(Component& c, const std::string& name);
    void Offer(Component& c, const std::string& name, const std::type_info& as);
    /// Makes `c` its type's service, whatever was there.
    void Put(Component& c, const std::string& name);
    void Put(Component& c, const std::string& name, const std::type_info& as);
    /// The entry of the type, or null when the scene never had one.
    Entry* Find(const std::type_info& t);
    /// The type's service while it lives (active or not), without a word.
    Component* Peek(const std::type_info& t);
    /// Forgets the services that are gone (after a scene's objects went).
    void DropGone();

    /// A per-engine flag of the game, false until set.
    bool& Flag(const std::string& name) { return flags_[name]; }

  private:
    std::map<std::type_index, Entry> entries_;
    std::map<std::string, bool> flags_;
};

/// A service is live while its object is active and it is not being destroyed.
bool ServiceLive(const Component* c);

} // namespace sp
