/*
 * Derives world position, scale and rotation by walking up the parent chain, and hands state
 * changes to the current Engine to act on. World values are computed from the local ones at each
 * call, so nothing needs refreshing after a move. Attaching a component works without a current
 * engine; the other engine calls here expect one.
 */
#include "platform/core/object.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// Scales, then rotates about z, then translates. With scale (2, 2), rotation 90 and position (10,
// 0), the point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
Vec3 ApplyLocal(const Transform& t, Vec3 p) {
    float sx = p.x * t.localScale.x, sy = p.y * t.localScale.y;
    float r = t.localRotation * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    if (t.localRotation == 0) c = 1, s = 0;
    return {c * sx - s * sy + t.localPosition.x, s * sx + c * sy + t.localPosition.y,
            p.z * t.localScale.z + t.localPosition.z};
}
// Undoes ApplyLocal in reverse order: translate back, rotate by the negative angle, divide by
// scale. An axis with zero scale can't be inverted and yields 0 rather than an infinity or NaN.
Vec3 InverseLocal(const Transform& t, Vec3 p) {
    float dx = p.x - t.localPosition.x, dy = p.y - t.localPosition.y;
    float r = -t.localRotation * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    if (t.localRotation == 0) c = 1, s = 0;
    float rx = c * dx - s * dy, ry = s * dx + c * dy;
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(rx, t.localScale.x), div(ry, t.localScale.y), div(p.z - t.localPosition.z, t.localScale.z)};
}
} // namespace

Transform* Transform::parent() const {
    return owner_.parent_ ? &owner_.parent_->transform : nullptr;
}
const std::vector<SceneObject*>& Transform::children() const {
    return owner_.children_;
}
Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return &owner_.children_[size_t(i)]->transform;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = ApplyLocal(*this, local);
    return parent() ? parent()->TransformPoint(p) : p;
}
// Applies the outermost ancestor's inverse first, the reverse of TransformPoint, because each
// level expects a point already in its parent's space.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent() ? parent()->InverseTransformPoint(world) : world;
    return InverseLocal(*this, p);
}
Vec3 Transform::position() const {
    return parent() ? parent()->TransformPoint(localPosition) : localPosition;
}
void Transform::SetPosition(Vec3 world) {
    localPosition = parent() ? parent()->InverseTransformPoint(world) : world;
}
// Multiplies axis by axis and ignores rotation: a parent scaled (2, 1, 1) doubles x here even if
// this object is turned 90 degrees.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (Transform* p = parent(); p; p = p->parent())
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}
// The sum isn't wrapped: 270 under a parent at 180 gives 450.
float Transform::rotation() const {
    float r = localRotation;
    for (Transform* p = parent(); p; p = p->parent())
        r += p->localRotation;
    return r;
}
void Transform::SetParent(Transform* newParent, bool keepWorld) {
    // Has to be read before Reparent, as it depends on the old parent chain. Only position is
    // restored afterwards, not world scale or rotation.
    Vec3 world = position();
    Engine::Current().Reparent(owner_, newParent ? &newParent->gameObject() : nullptr);
    if (keepWorld) SetPosition(world);
}

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}
SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool value) {
    Engine& e = Engine::Current();
    e.Emit(TraceEvent("active").Str("object", name).Bool("value", value));
    if (value == activeSelf_) return;
    // Taken before the flag flips, so the engine learns the old state; under an inactive ancestor
    // it is false either way.
    bool was = activeInHierarchy();
    activeSelf_ = value;
    e.ActivationChanged(*this, was);
}

void SceneObject::AttachComponent(std::shared_ptr<Component> c) {
    c->object_ = this;
    // AddComponentOfType sets the type beforehand, which keeps the requested name when one class
    // is registered under several; this lookup would give the last registered. It stays null for
    // an unregistered class.
    if (!c->type_) {
        const Component& component = *c;
        c->type_ = Registry::Get().FindByCppType(typeid(component));
    }
    components_.push_back(c);
    if (Engine::HasCurrent()) Engine::Current().ComponentAdded(*c);
}

Component* SceneObject::AddComponentOfType(const TypeDesc& type) {
    auto c = type.make();
    c->type_ = &type;
    Component* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

Component::~Component() = default;

std::string Component::TypeName() const {
    if (type_) return type_->name;
    if (auto* d = Registry::Get().FindByCppType(typeid(*this))) return d->name;
    return typeid(*this).name();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Engine::Current().ComponentEnabledChanged(*this);
}

void Component::StartRoutine(Routine routine) {
    Engine::Current().StartRoutine(*this, std::move(routine));
}
bool Component::StartRoutineByName(const std::string& routineName) {
    if (!type_) return false;
    auto it = type_->routines.find(routineName);
    if (it == type_->routines.end()) return false;
    StartRoutine(it->second(*this));
    return true;
}
void Component::StopAllRoutines() {
    Engine::Current().StopRoutines(*this);
}
void Component::Invoke(const std::string& operation, float delaySeconds) {
    Engine::Current().Invoke(*this, operation, delaySeconds);
}
void Component::CancelInvoke() {
    Engine::Current().CancelInvoke(*this);
}

} // namespace sp
