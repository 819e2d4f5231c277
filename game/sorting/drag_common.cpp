#include "game/sorting/drag_common.h"

#include "game/shared/drop_point.h"

#include <cmath>

namespace game {

bool BoxDrop(sp::Vec3 item, sp::Vec3 target, float tol) {
    if (!(std::fabs(item.x - target.x) <= tol)) return false;
    return std::fabs(item.y - target.y) <= tol;
}

void SlideHome(sp::Transform& t, sp::Vec3 home, bool& sliding, float step) {
    if (!sliding) return;
    sp::Vec3 p = sp::Vec3::MoveTowards(t.position(), home, step);
    t.SetPosition(p);
    if (p == home) {
        t.SetPosition(home);
        sliding = false;
    }
}

void PanDrag::Begin(sp::Transform& t, const sp::Camera& cam, const sp::PanGesture& g) {
    panZ = cam.WorldToScreenPoint(t.position()).z;
    panOffset = t.position() - cam.ScreenToWorldPoint({g.FocusX(), g.FocusY(), panZ});
}

void PanDrag::Move(sp::Transform& t, const sp::Camera& cam, const sp::PanGesture& g) const {
    t.SetPosition(cam.ScreenToWorldPoint({g.FocusX(), g.FocusY(), panZ}) + panOffset);
}

sp::Ref<sp::SceneObject> FindContainer(int n) {
    sp::SceneObject* o = sp::engine().FindWithTag(ContainerTag(n));
    return o ? o->ref() : sp::Ref<sp::SceneObject>();
}

void DefaultCameras(std::vector<sp::Camera*>& cams) {
    if (cams.empty())
        if (sp::Camera* main = sp::Camera::main()) cams.push_back(main);
}

sp::Vec3 ScreenToWorld(sp::Vec2 screen) {
    sp::Camera* cam = sp::Camera::main();
    return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}) : sp::Vec3{screen.x, screen.y, 0};
}

} // namespace game
