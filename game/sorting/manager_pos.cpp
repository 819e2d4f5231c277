// The slot game's controller; see manager_pos.h.
#include "game/sorting/manager_pos.h"

namespace game {

void ManagerPos::Awake() {
    FindContainers(dropPoint);
}

void ManagerPos::TakeContainers() {
    DropPointsOf(dropPoint, dpS);
    distanceToDropPoint.assign(size_t(PoolSize()), 0);
}

void ManagerPos::SlotLeftEmpty(int n) {
    // The slot stays empty with its flag raised again, so the drop that raises
    // the last flag still completes the game; the completion test runs as a
    // drop would run it.
    if (DropPoint* dp = Container(n)) dp->containerfull = true;
    ItemInOrder();
}

void ManagerPos::ItemInOrder() {
    SlotGameInOrder(dpS);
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
