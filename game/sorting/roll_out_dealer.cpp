// The moving games' roll-out; see roll_out_dealer.h.
#include "game/sorting/roll_out_dealer.h"

#include <algorithm>

namespace game {

void RollOutDealer::Start() {
    OpenScene();
    TakePool();
    StartRoutine(StartGameAfterTime(kRollOutDelaySeconds));
    // Sized before the roll-out's wait ends, because RollOutItemsToPos writes posEmpty by index
    // and FreeSlot ignores numbers beyond its size.
    posEmpty.assign(pos.size(), false);
}

sp::Routine RollOutDealer::StartGameAfterTime(float time) {
    co_await sp::Wait{time};
    RollOutItemsToPos();
}

void RollOutDealer::RollOutItemsToPos() {
    const auto& pool = randomItem->popUpObjects;
    const size_t count = std::min(pos.size(), pool.size());
    for (size_t i = 0; i < count; ++i) {
        tempGo = DealClone(*pos[i], *pool[i])->ref();
        posEmpty[i] = false;
    }
    rolledOut = int(count);
}

// With 9 positions, 6 pictures rolled out and completeDrops 9, the sixth drop completes the game.
// While rolledOut is 0 the controller's count stands, so a short pool does not lower the target to
// 0 before the roll-out.
int RollOutDealer::CompletionDrops() const {
    const size_t poolSize = randomItem ? randomItem->popUpObjects.size() : pos.size();
    const int drops = counts_.completeDrops;
    return poolSize < pos.size() && rolledOut > 0 ? std::min(rolledOut, drops) : drops;
}

void RollOutDealer::CheckPosition() {
    const bool complete = currentNrObject == CompletionDrops();
    // When a move count is also the completion count, moveOnTheLastDrop decides whether MoveOn
    // still runs, and it then runs before the confetti and GameComplete.
    if (!complete || counts_.moveOnTheLastDrop) {
        if (currentNrObject == counts_.firstMoveDrops)
            MoveOn(1);
        else if (currentNrObject == counts_.secondMoveDrops)
            MoveOn(2);
    }
    if (!complete) return;
    if (counts_.showConfetti) confettiWindow->SetActive(true);
    StartRoutineByName("GameComplete");
}

void RollOutDealer::EnablePosGO2(bool t) {
    if (pos2GO) pos2GO->SetActive(t);
}

void RollOutDealer::EnablePosGO3(bool t) {
    if (pos3GO) pos3GO->SetActive(t);
}

} // namespace game
