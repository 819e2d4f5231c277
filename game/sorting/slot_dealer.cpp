// The slot-fed controllers' dealing; see slot_dealer.h.
#include "game/sorting/slot_dealer.h"

#include "game/shared/audio_manager.h"

namespace game {

void SlotDealer::Start() {
    OpenScene();
    TakePool();
    if (!InWorld())
        for (size_t k = 0; k < kSlots; ++k) {
            posAnim[k] = sp::RefTo(pos[k] ? pos[k]->GetComponent<sp::Animator>() : nullptr);
        }
    TakeContainers();
    StartRoutine(StartGameAfterTime(Dealing().startDelaySeconds));
}

void SlotDealer::StartDeal(int n) {
    StartRoutineByName("setToPos" + std::to_string(n));
}

bool SlotDealer::CompleteOnce() {
    if (completed) return false;
    for (size_t k = 0; k < kSlots; ++k)
        if (posFull[k] || settingPos[k]) return false;
    completed = true;
    return true;
}

void SlotDealer::Complete() {
    if (!CompleteOnce()) return;
    confettiWindow->SetActive(true);
    StartRoutineByName("GameComplete");
}

void SlotGame::ItemInOrder() {
    if (arrayItemNr < PoolSize()) {
        for (int n = 1; n <= kSlots; ++n) {
            DropPoint* container = dpS[size_t(n - 1)].get();
            if (PosFull(n) || !container->IsFull()) continue;
            if (SettingPos(n)) return;
            container->containerfull = false;
            StartDeal(n);
            return;
        }
        return;
    }
    for (const sp::Ref<DropPoint>& dp : dpS)
        if (!dp->IsFull()) return;
    Complete();
}

void SlotDealer::MultiGameInOrder(std::span<const sp::Ref<DropPoint>> containers, int deals) {
    if (arrayItemNr < deals) {
        RefillFirstEmptySlot();
        return;
    }
    for (int k = 0; k < deals; ++k) {
        const sp::SceneObject* picture = randomItem->popUpObjects[size_t(k)].get();
        const DropToNr* number = picture ? picture->GetComponent<DropToNr>() : nullptr;
        const int n = number ? number->dropNr : 0;
        const DropPoint* container =
            n >= 1 && n <= int(containers.size()) ? containers[size_t(n - 1)].get() : nullptr;
        if (container && !container->IsFull()) return;
    }
    Complete();
}

void SlotDealer::RefillFirstEmptySlot() {
    for (int n = 1; n <= kSlots; ++n) {
        if (PosFull(n)) continue;
        if (SettingPos(n))
            ++heldRefills;
        else
            StartDeal(n);
        return; // only the first empty slot is looked at
    }
}

sp::Routine SlotDealer::StartGameAfterTime(float time) {
    co_await sp::Wait{time};
    FirstDeal();
}

sp::Routine SlotDealer::DealIntoSlot(int n) {
    const size_t k = size_t(n - 1);
    const DealRules rules = Dealing();
    // Another deal already waits for this slot (a start-up chain meeting a
    // refill): that one fills it, this one is dropped.
    if (settingPos[k]) co_return;
    settingPos[k] = true;
    co_await sp::Wait{rules.dealWaitSeconds};
    // The slot still holds its picture: no second picture goes on top of it.
    // The deal waits until the slot is emptied, then deals as a refill would,
    // the usual wait after the drop (none when nothing is left to deal).
    while (posFull[k]) {
        while (posFull[k])
            co_await sp::NextFrame{};
        SlotClaimed(n);
        if (arrayItemNr < PoolSize()) co_await sp::Wait{rules.dealWaitSeconds};
    }

    // Nothing left to deal (two deals started on the last picture, or a chain
    // past a short pool): the slot stays empty.
    const bool poolUsedUp = arrayItemNr >= PoolSize();
    if (poolUsedUp) {
        settingPos[k] = false;
    } else {
        if (AudioManager* table = rules.dealSound != kNoSound ? AudioManager::MyInstance() : nullptr)
            table->PlayOneShotSound(rules.dealSound);
        if (posAnim[k]) posAnim[k]->SetTrigger("PosMove");
        tempGo[k] = DealClone(*pos[k], *randomItem->popUpObjects[size_t(arrayItemNr)])->ref();
        posFull[k] = true;
        settingPos[k] = false;
        if (!rules.eachPictureInEverySlot || n == kSlots) ++arrayItemNr;
        ++indexNr;
        // A refill held while this deal waited is asked for now.
        if (heldRefills > 0) {
            --heldRefills;
            ItemInOrder();
        }
    }

    if (n == kSlots)
        startUp = false;
    else if (startUp || rules.eachPictureInEverySlot)
        StartDeal(n + 1);
    if (poolUsedUp) SlotLeftEmpty(n);
}

} // namespace game
