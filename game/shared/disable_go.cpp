/*
 * Counts its updates as ticks and compares them with maxTime converted to ticks, so no fractional
 * seconds add up.
 */
#include "game/shared/disable_go.h"

namespace game {

void DisableGo::Update() {
    if (++runTime > sp::TicksForSeconds(maxTime)) {
        runTime = 0;
        gameObject().SetActive(false);
    }
}

void RegisterDisableGo(sp::Registry& r) {
    r.Add<DisableGo>("DisableGo").Field("maxTime", &DisableGo::maxTime);
}

} // namespace game
