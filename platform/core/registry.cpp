/*
 * Stores type descriptors by name, with a second index by C++ type, and builds components from
 * them.
 */
#include "platform/core/registry.h"

namespace sp {

Registry& Registry::Get() {
    static Registry r;
    return r;
}

const FieldSpec* TypeDesc::FindField(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// Reuses the slot of a known name, so pointers to its descriptor stay valid. Inherited entries are
// copied, so later additions to the base don't reach this type; an unknown base is ignored.
TypeDesc& Registry::Insert(const std::string& name, const std::string& inherit) {
    auto& slot = types_[name];
    if (!slot) slot = std::make_unique<TypeDesc>();
    TypeDesc& d = *slot;
    d.name = name;
    if (!inherit.empty())
        if (const TypeDesc* base = Find(inherit)) {
            d.fields = base->fields;
            d.ops = base->ops;
            d.opArgs = base->opArgs;
            d.routines = base->routines;
            d.needs = base->needs;
        }
    return d;
}

const TypeDesc* Registry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const TypeDesc* Registry::FindByCppType(const std::type_info& t) const {
    auto it = types_by_cpp_.find(t.name());
    return it == types_by_cpp_.end() ? nullptr : it->second;
}

std::shared_ptr<Component> Registry::Make(const std::string& name) const {
    const TypeDesc* d = Find(name);
    return d ? d->make() : nullptr;
}

const Component& Registry::Prototype(const TypeDesc& d) const {
    // Built on first request and cached, even through a const descriptor. It is never attached to
    // an object here, so it suits type tests, not calls that use gameObject().
    if (!d.prototype) const_cast<TypeDesc&>(d).prototype = d.make();
    return *d.prototype;
}

std::vector<std::string> Registry::Names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : types_)
        out.push_back(k);
    return out;
}

} // namespace sp
