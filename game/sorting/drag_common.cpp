// Shared drag mechanics; see drag_common.h.
#include "game/sorting/drag_common.h"

#include <cmath>

namespace game {

namespace {
// Logical pixels per world unit on the main camera (1 without a camera).
double PixelsPerWorldUnit() {
    const sp::Camera* cam = sp::Camera::main();
    return cam && cam->orthographicSize > 0 ? sp::Engine::kScreenHeight / (2.0 * cam->orthographicSize) : 1.0;
}

// |a - b| <= tolerance, judged in logical pixels with 1/1000 px to spare: a
// release at the authored bound counts on either side of the container,
// whatever the float rounding of the two positions and of the camera's scale
// (6 units off can come out 6.0000005).
bool WithinOnAxis(float a, float b, float tolerance, double pixelsPerUnit) {
    constexpr double kSparePixels = 0.001;
    const double d = std::fabs(double(a) - double(b));
    return (d - double(tolerance)) * pixelsPerUnit <= kSparePixels; // false for NaN
}
} // namespace

bool BoxDrop(sp::Vec3 item, sp::Vec3 target, float tolX, float tolY) {
    const double pixelsPerUnit = PixelsPerWorldUnit();
    // The y test only when the x test passes.
    if (!WithinOnAxis(item.x, target.x, tolX, pixelsPerUnit)) return false;
    return WithinOnAxis(item.y, target.y, tolY, pixelsPerUnit);
}

// Depth is ignored. Offsets of 3 and 4 give a distance of 5, so a radius of 5 refuses the drop and
// 5.1 accepts it.
bool DistanceDrop(sp::Vec3 item, sp::Vec3 target, float radius) {
    return std::hypot(item.x - target.x, item.y - target.y) < radius;
}

// The step is per call and not scaled by frame time: from 5 units away with a step of 2, the item
// stands 3, then 1, then 0 units from home, and the third call ends the slide.
void SlideHome(sp::Transform& t, sp::Vec3 home, bool& sliding, float step) {
    if (!sliding) return;
    sp::Vec3 p = sp::Vec3::MoveTowards(t.position(), home, step);
    t.SetPosition(p);
    if (p == home) {
        t.SetPosition(home);
        sliding = false;
    }
}

sp::Ref<sp::SceneObject> FindContainer(int n) {
    sp::SceneObject* o = sp::engine().FindWithTag(ContainerTag(n));
    return o ? o->ref() : sp::Ref<sp::SceneObject>();
}

sp::Ref<DropPoint> DropPointOf(const sp::Ref<sp::SceneObject>& o) {
    DropPoint* d = o ? o->GetComponent<DropPoint>() : nullptr;
    return d ? d->ref<DropPoint>() : sp::Ref<DropPoint>();
}

std::string ParentName(const sp::Component& c) {
    sp::SceneObject* p = c.gameObject().parent();
    return p ? p->name : "";
}

// The length limit leaves one to three digits, so n stays below 1000 and can't overflow. "POS12"
// builds 1, then 12, which counts as a slot only if maxNumber is at least 12.
int PositionNumber(const std::string& name, int maxNumber) {
    if (name.size() < 4 || name.size() > 6 || name.compare(0, 3, "POS") != 0) return 0;
    int n = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + (name[i] - '0');
    }
    if (name[3] == '0') return 0; // "POS01" is no slot
    return n >= 1 && n <= maxNumber ? n : 0;
}

void CloneEffects(const sp::Template& effects, sp::Vec3 at) {
    if (!effects) return;
    if (sp::SceneObject* fx = sp::engine().Instantiate(effects, nullptr)) fx->transform.SetPosition(at);
}

// Cameras already listed are kept; with no main camera an empty list stays empty, so callers can't
// count on an entry.
void DefaultCameras(std::vector<sp::Camera*>& cams) {
    if (cams.empty())
        if (sp::Camera* main = sp::Camera::main()) cams.push_back(main);
}

// Without a main camera the screen coordinates pass through unchanged as world coordinates.
sp::Vec3 ScreenToWorld(sp::Vec2 screen) {
    sp::Camera* cam = sp::Camera::main();
    return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}) : sp::Vec3{screen.x, screen.y, 0};
}

} // namespace game
