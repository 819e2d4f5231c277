// The slot game's controller; see manager_pos.h.
#include "game/sorting/manager_pos.h"

#include "game/navigation/camera_target_dont_destroy.h"
#include "game/shared/audio_manager.h"

namespace game {

void ManagerPos::Awake() {
    FindContainers(dropPoint);
}

void ManagerPos::Start() {
    OpenScene(sceneStartCloud.get(), cameraSceneTarget.get());
    TakePool();
    DropPointsOf(dropPoint, dpS);
    distanceToDropPoint.assign(size_t(PoolSize()), 0);
    StartRoutine(StartGameAfterTime(0.5f));
}

void ManagerPos::SlotLeftEmpty(int n) {
    // The slot stays empty with its flag raised again, so the drop that raises
    // the last flag still completes the game; the completion test runs as a
    // drop would run it.
    if (DropPoint* dp = Container(n)) dp->containerfull = true;
    ItemInOrder();
}

void ManagerPos::ItemInOrder() {
    if (arrayItemNr < PoolSize()) {
        for (int n = 1; n <= kSlots; ++n) {
            if (PosFull(n) || !Container(n)->IsFull()) continue;
            if (SettingPos(n)) return;
            Container(n)->containerfull = false;
            StartDeal(n);
            return;
        }
        return;
    }
    for (const sp::Ref<DropPoint>& dp : dpS)
        if (!dp->IsFull()) return;
    if (!CompleteOnce()) return;
    confettiWindow->SetActive(true);
    StartRoutineByName("GameComplete");
}

sp::Routine ManagerPos::GameComplete() {
    if (auto* s = CameraTargetDontDestroy::Instance()) s->StartSceneClouds(true);
    gameAudioTrack->SetActive(false);
    if (auto* s = AudioManager::MyInstance()) s->PlayOneShotSound(completeSound);
    co_await sp::Wait{6.0f};
    sp::engine().LoadScene(0);
}

void ManagerPos::ReturnToMain() {
    LeaveForStartScene();
}

void RegisterManagerPos(sp::Registry& r) {
    auto b = r.Add<ManagerPos>("ManagerPos");
    RegisterSlotDealer(b);
    RegisterContainerNeeds(b, 3);
    for (const char* slot : {"POS1", "POS2", "POS3"})
        b.NeedsNamed(slot, "a slot its items tell by name");
    b.NeedsSet("confettiWindow", "the completion window")
        .NeedsSet("gameAudioTrack", "the music to switch off");
    b.Field("sceneStartCloud", &ManagerPos::sceneStartCloud)
        .Field("cameraSceneTarget", &ManagerPos::cameraSceneTarget)
        .Field("confettiWindow", &ManagerPos::confettiWindow)
        .Field("objectNames", &ManagerPos::objectNames)
        .Field("distanceToDropPoint", &ManagerPos::distanceToDropPoint)
        .Field("completePrefabs", &ManagerPos::completePrefabs)
        .Field("completeSound", &ManagerPos::completeSound)
        .Field("gameAudioTrack", &ManagerPos::gameAudioTrack)
        .Op("ItemInOrder", &ManagerPos::ItemInOrder)
        .Op("ReturnToMain", &ManagerPos::ReturnToMain)
        .Routine("GameComplete", &ManagerPos::GameComplete);
}

} // namespace game
