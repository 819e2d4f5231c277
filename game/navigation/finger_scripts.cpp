// The small scripts of finger_scripts.h.
#include "game/navigation/finger_scripts.h"

#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace game {

void test::Update() {
    const sp::Input& input = sp::engine().input();
    // Touch 0 exists only while a finger is down, so the count is tested before it is read.
    if (input.touchCount() < 1) return;
    sp::SetCanvasPosition(gameObject(), input.GetTouch(0).position);
}

void RegisterFingerScripts(sp::Registry& r) {
    r.Add<test>("test");
    r.Add<CompareStringToObject>("CompareStringToObject");
}

} // namespace game
