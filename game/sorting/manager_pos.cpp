// The slot game's controller; see manager_pos.h.
#include "game/sorting/manager_pos.h"

namespace game {

void ManagerPos::Awake() {
    FindContainers(dropPoint);
}

void ManagerPos::TakeContainers() {
    DropPointsOf(dropPoint, dpS);
    // The authored distances give way to one 0 per pool picture, as the
    // property reads them after the start; no rule of this game reads them.
    distanceToDropPoint.assign(size_t(PoolSize()), 0);
}

sp::Routine ManagerPos::GameComplete() {
    StartSceneClouds();
    return EndGame(6.0f);
}

void RegisterManagerPos(sp::Registry& r) {
    auto b = r.Add<ManagerPos>("ManagerPos");
    RegisterSlotDealer(b);
    RegisterContainerNeeds(b, 3);
    RegisterContainerPictures(b);
}

} // namespace game
