#include "game/shared/carry.h"

#include "platform/core/registry.h"

namespace game {

Carry* Carry::Of(sp::Engine& e) {
    return e.Reader<Carry>();
}

bool Carry::Hold(DragItem&) {
    return false;
}
bool Carry::Hold(DragItem&, DragSource) {
    return false;
}
bool Carry::CarryTo(const sp::SceneObject&) {
    return false;
}
void Carry::PutDown() {}
DragItem* Carry::Held() const {
    return nullptr;
}
bool Carry::Gliding() const {
    return false;
}
std::vector<DragItem*> Carry::Pictures() const {
    return {};
}
std::vector<const sp::SceneObject*> Carry::Containers() const {
    return {};
}
void Carry::Tap(sp::Vec2) {}
void Carry::ReadFrame(sp::Engine&) {}

void RegisterCarry() {
    sp::Registry::Get().AddFrameReader([] { return std::make_shared<Carry>(); });
}

} // namespace game
