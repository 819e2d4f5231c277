// Calling an operation bound in scene data (OpBinding).
#include "platform/core/engine.h"

namespace sp {

bool OpBinding::Call() const {
    SceneObject* o = object.get();
    if (!o || o->destroyed()) return false;
    for (size_t i = 0; i < o->components().size(); ++i) {
        Component& c = *o->components()[i];
        if (!c.destroyPending() && c.type() && c.type()->ops.count(op))
            return engine().CallOperation(c, op, arg);
    }
    return false;
}

} // namespace sp
