/*
 * Keeps one map entry per type, keyed by the component's dynamic type or by an interface the
 * caller names. Offer weighs newcomer against holder by liveness, then falls through to Put, which
 * overwrites unconditionally.
 */
#include "platform/core/services.h"

namespace sp {

bool ServiceLive(const Component* c) {
    return c && !c->destroyPending() && !c->gameObject().destroyed() && c->gameObject().activeInHierarchy();
}

void ServiceTable::Offer(Component& c, const std::string& name) {
    Offer(c, name, typeid(c));
}

void ServiceTable::Offer(Component& c, const std::string& name, const std::type_info& as) {
    auto it = entries_.find(as);
    if (it != entries_.end()) {
        Component* held = it->second.ref.get();
        // With an inactive holder and an active newcomer, the newcomer takes the entry; of two
        // inactive ones the first stays. A holder whose reference reads null loses to either.
        if (held && (ServiceLive(held) || !ServiceLive(&c))) return;
    }
    Put(c, name, as);
}

void ServiceTable::Put(Component& c, const std::string& name) {
    Put(c, name, typeid(c));
}

void ServiceTable::Put(Component& c, const std::string& name, const std::type_info& as) {
    entries_[as] = Entry{c.ref<Component>(), name, c.gameObject().name, false};
}

ServiceTable::Entry* ServiceTable::Find(const std::type_info& t) {
    auto it = entries_.find(t);
    return it == entries_.end() ? nullptr : &it->second;
}

Component* ServiceTable::Peek(const std::type_info& t) {
    Entry* e = Find(t);
    return e ? e->ref.get() : nullptr;
}

void ServiceTable::DropGone() {
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->second.ref.get() ? std::next(it) : entries_.erase(it);
}

} // namespace sp
