// Tap, then tap; see carry.h.
#include "game/shared/carry.h"

#include "game/sorting/drag_family.h"
#include "platform/camera/camera.h"
#include "platform/core/registry.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {
/// The held look: the picture bobs this many logical pixels up and down, once a second.
constexpr float kBobPixels = 6.0f;
constexpr int kBobPeriodTicks = sp::Engine::kTicksPerSecond;
/// Drawn over every picture of the sprite world while held, as a drag raises it.
constexpr int kLiftedSortingOrder = 1000;
constexpr int kGlideTicks = int(Carry::kGlideSeconds * sp::Engine::kTicksPerSecond + 0.5f);

/// Logical pixels as a length in an item's space.
float PixelsInSpace(float pixels, DragSpace space) {
    sp::Camera* cam = sp::engine().mainCamera();
    if (space == DragSpace::Canvas || !cam) return pixels;
    const sp::Vec3 a = cam->ScreenToWorldPoint({0, 0, 0}), b = cam->ScreenToWorldPoint({0, pixels, 0});
    return std::fabs(b.y - a.y);
}

/// The component that is `item`, or the one that holds it.
sp::Component* OwnerOf(DragItem& item) {
    if (auto* c = dynamic_cast<sp::Component*>(&item)) return c;
    for (HoldsDragItems* holder : sp::engine().FindObjectsOfType<HoldsDragItems>())
        for (DragItem* held : holder->DragItems())
            if (held == &item) return dynamic_cast<sp::Component*>(holder);
    return nullptr;
}

/// A line of the trace for what the carry does: "hold", "down", "glide" (to a container) or "release".
void Trace(const char* what, const sp::SceneObject& picture, const sp::SceneObject* to = nullptr) {
    sp::TraceEvent e("carry");
    e.Str("event", what).Str("object", picture.name);
    if (to) e.Str("to", to->name);
    sp::engine().Emit(e);
}

float Smooth(float t) {
    return t * t * (3 - 2 * t);
}
} // namespace

bool Carry::Present(const sp::SceneObject* o) {
    return o && !o->destroyed() && o->activeInHierarchy();
}

sp::Vec3 Carry::CentreOf(const sp::SceneObject& o, DragSpace space) {
    return space == DragSpace::Canvas ? CanvasPlace(o) : o.transform.position();
}

Carry* Carry::Of(sp::Engine& e) {
    return e.Reader<Carry>();
}

DragItem* Carry::Resolve() const {
    sp::SceneObject* picture = picture_.get();
    sp::Component* owner = owner_.get();
    if (!picture || !owner || picture->destroyed() || owner->destroyPending()) return nullptr;
    if (auto* item = dynamic_cast<DragItem*>(owner); item && &item->Picture() == picture) return item;
    if (auto* holder = dynamic_cast<HoldsDragItems*>(owner))
        for (DragItem* item : holder->DragItems())
            if (&item->Picture() == picture) return item;
    return nullptr;
}

DragItem* Carry::Live() const {
    DragItem* item = Resolve();
    return item && owner_->isActiveAndEnabled() && picture_->activeInHierarchy() ? item : nullptr;
}

DragItem* Carry::Held() const {
    return Live();
}

bool Carry::Gliding() const {
    return gliding_ && Live();
}

bool Carry::Hold(DragItem& item) {
    return Hold(item, DragSource::Tap);
}

bool Carry::Hold(DragItem& item, DragSource source) {
    if (Gliding()) return false;
    if (Live() == &item) return true;
    PutDown();
    sp::Component* owner = OwnerOf(item);
    if (!owner || !item.Grabbable()) return false;
    sp::SceneObject& picture = item.Picture();
    picture_ = picture.ref();
    owner_ = owner->ref<sp::Component>();
    source_ = source;
    space_ = item.Space();
    place_ = item.ItemPlace();
    scale_ = picture.transform.localScale;
    heldTicks_ = 0;
    gliding_ = false;
    Trace("hold", picture);
    item.Grabbed(source, place_);
    // The lift: the picture's own drag look, over the others.
    picture.transform.localScale = scale_ * item.DragLookScale();
    if (auto* r = picture.GetComponent<sp::SpriteRenderer>()) {
        renderer_ = r->ref<sp::SpriteRenderer>();
        sortingOrder_ = r->sortingOrder;
        r->sortingOrder = kLiftedSortingOrder;
    }
    if (space_ == DragSpace::Canvas) sp::engine().LiftCanvasElement(&picture);
    return true;
}

void Carry::Unlift() {
    if (sp::SceneObject* picture = picture_.get()) picture->transform.localScale = scale_;
    if (sp::SpriteRenderer* r = renderer_.get()) r->sortingOrder = sortingOrder_;
    if (picture_.get() || renderer_.get()) sp::engine().LiftCanvasElement(nullptr);
    Forget();
}

void Carry::Forget() {
    picture_ = nullptr;
    owner_ = nullptr;
    renderer_ = nullptr;
    target_ = nullptr;
    gliding_ = false;
}

void Carry::PutDown() {
    DragItem* item = Resolve();
    if (!item) return Unlift();
    const DragSource source = source_;
    Trace("down", *picture_);
    item->Moved(place_);
    Unlift();
    item->Released(source, true);
}

std::vector<DropZone> Carry::Zones() const {
    std::vector<DropZone> out;
    DragItem* item = Live();
    const auto* judge = item ? dynamic_cast<const ReportsDropZones*>(owner_.get()) : nullptr;
    if (!judge) return out;
    const std::vector<const sp::SceneObject*> targets = item->DropTargets();
    for (const DropZone& z : judge->DropZones()) {
        const bool target = std::find(targets.begin(), targets.end(), z.container) != targets.end();
        if (target && (!z.item || z.item == picture_.get())) out.push_back(z);
    }
    return out;
}

std::vector<const sp::SceneObject*> Carry::Containers() const {
    std::vector<const sp::SceneObject*> out;
    for (const DropZone& z : Zones())
        if (Present(z.container)) out.push_back(z.container);
    return out;
}

std::vector<DragItem*> Carry::Pictures() const {
    std::vector<DragItem*> out;
    for (DragItem* item : SceneDragItems())
        if (item->Grabbable()) out.push_back(item);
    return out;
}

bool Carry::CarryTo(const sp::SceneObject& container) {
    DragItem* item = Live();
    if (!item || gliding_) return false;
    for (const sp::SceneObject* c : Containers()) {
        if (c != &container) continue;
        target_ = const_cast<sp::SceneObject&>(container).ref();
        from_ = item->ItemPlace();
        glideTicks_ = 0;
        gliding_ = true;
        Trace("glide", *picture_, &container);
        return true;
    }
    return false;
}

void Carry::Glide() {
    DragItem* item = Live();
    const sp::SceneObject* target = target_.get();
    if (!Present(target)) return PutDown();
    ++glideTicks_;
    // The container's centre now: one that moves is followed.
    sp::Vec3 to = CentreOf(*target, space_);
    to.z = from_.z;
    if (glideTicks_ < kGlideTicks) {
        item->Moved(from_ + (to - from_) * Smooth(float(glideTicks_) / float(kGlideTicks)));
        return;
    }
    item->Moved(to);
    const DragSource source = source_;
    Trace("release", *picture_, target);
    Unlift();
    item->Released(source, false);
}

void Carry::Bob() {
    DragItem* item = Live();
    ++heldTicks_;
    const float turn = float(heldTicks_ % kBobPeriodTicks) / float(kBobPeriodTicks);
    const float lift = PixelsInSpace(kBobPixels, space_) * std::sin(2 * std::numbers::pi_v<float> * turn);
    // Up on the screen: world y grows upwards, canvas y downwards.
    item->Moved(place_ + sp::Vec3{0, space_ == DragSpace::Canvas ? -lift : lift, 0});
}

void Carry::ReadFrame(sp::Engine& e) {
    // A picture a deal or the scene took away is let go of: there is nothing
    // left to put down. One switched off is put down, free again when it comes back.
    if (picture_.get() || owner_.get()) {
        if (!Resolve())
            Unlift();
        else if (!Live())
            PutDown();
    }
    // The glide and the held look go first: a tap this frame starts the
    // glide's count from the next, so the release comes kGlideSeconds after it.
    if (Live()) {
        if (gliding_)
            Glide();
        else
            Bob();
    }
    if (enabled)
        ReadTouches(e);
    else
        finger_ = -1;
}

void RegisterCarry(sp::Registry& r) {
    r.AddFrameReader([] { return std::make_shared<Carry>(); });
}

} // namespace game
