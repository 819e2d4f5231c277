// The multi-container game's controller; see manager_multi.h.
#include "game/sorting/manager_multi.h"

#include "game/navigation/camera_target_dont_destroy.h"
#include "game/shared/audio_manager.h"
#include "game/shared/panda.h"
#include "platform/core/library.h"

#include <algorithm>
#include <map>

namespace game {

void ManagerMulti::Awake() {
    FindContainers(dropPoint);
}

void ManagerMulti::Start() {
    OpenScene(sceneStartCloud.get(), cameraSceneTarget.get());
    TakePool();
    DropPointsOf(dropPoint, dpS);
    StartRoutine(StartGameAfterTime(0.5f));
}

void ManagerMulti::DressClone(sp::SceneObject& clone, sp::SceneObject& picture) {
    SlotDealer::DressClone(clone, picture);
    const int number = picture.GetComponent<DropToNr>()->dropNr;
    for (auto& c : clone.components())
        if (auto* item = dynamic_cast<DealtItem*>(c.get())) item->TakeDropNumber(number);
}

void ManagerMulti::SlotLeftEmpty(int) {
    // A deal that waited for its slot found the pool used up after the last
    // drop had run the completion test: the test runs again now.
    ItemInOrder();
}

int ManagerMulti::DealsInThisGame() const {
    return std::min(kDealsPerGame, PoolSize());
}

bool ManagerMulti::ContainersFull() const {
    for (int k = 0; k < DealsInThisGame(); ++k) {
        const sp::SceneObject* picture = randomItem->popUpObjects[size_t(k)].get();
        const int number = picture->GetComponent<DropToNr>()->dropNr;
        const DropPoint* container = Numbered(dpS, number, sp::Ref<DropPoint>()).get();
        if (container && !container->IsFull()) return false;
    }
    return true;
}

void ManagerMulti::ItemInOrder() {
    if (arrayItemNr < DealsInThisGame()) {
        RefillFirstEmptySlot();
        return;
    }
    if (!ContainersFull() || !CompleteOnce()) return;
    confettiWindow->SetActive(true);
    StartRoutineByName("GameComplete");
}

sp::Routine ManagerMulti::GameComplete() {
    if (auto* s = CameraTargetDontDestroy::Instance()) s->StartSceneClouds(true);
    if (auto* s = Panda::MyInstance()) s->PlayCompleteGame();
    gameAudioTrack->SetActive(false);
    if (auto* s = AudioManager::MyInstance()) s->PlayOneShotSound(completeSound);
    co_await sp::Wait{5.0f};
    sp::engine().LoadScene(0);
}

void ManagerMulti::ReturnToMain() {
    LeaveForStartScene();
}

namespace {

// Active pool pictures (tagged "PopUpObjects", in active parents) and their container numbers.
void CollectPool(const sp::ObjectDesc& o, bool parentActive,
                 std::vector<std::pair<const sp::ObjectDesc*, int>>& out) {
    const bool active = parentActive && o.active;
    if (active && o.tag == "PopUpObjects")
        for (const sp::ComponentDesc& c : o.components)
            if (c.type && c.type->name == "DropToNr" && c.fields.contains("dropNr") &&
                c.fields["dropNr"].is_number())
                out.push_back({&o, c.fields["dropNr"].get<int>()});
    for (auto& child : o.children)
        CollectPool(*child, active, out);
}

// Two pool pictures of one container leave another container empty, and the
// game could never end: the scene is refused, naming the file and the pool.
void RefuseSharedContainerNumbers(const sp::SceneDesc& scene) {
    std::vector<std::pair<const sp::ObjectDesc*, int>> pool;
    for (auto& root : scene.roots)
        CollectPool(*root, true, pool);
    std::map<int, const sp::ObjectDesc*> byNumber;
    for (auto& [picture, number] : pool) {
        auto [it, fresh] = byNumber.emplace(number, picture);
        if (!fresh)
            throw sp::LoadError(scene.file +
                                ": the pool of ManagerMulti (objects tagged \"PopUpObjects\"): '" +
                                it->second->name + "' and '" + picture->name + "' both belong to container " +
                                std::to_string(number) + "; each container takes exactly one picture");
    }
}

} // namespace

void RegisterManagerMulti(sp::Registry& r) {
    auto b = r.Add<ManagerMulti>("ManagerMulti");
    RegisterSlotDealer(b);
    RegisterContainerNeeds(b, ManagerMulti::kContainers);
    for (const char* slot : {"POS1", "POS2", "POS3"})
        b.NeedsNamed(slot, "a slot its items tell by name");
    b.Needs<Panda>("the panda Panda (its completion jump)")
        .NeedsSet("confettiWindow", "the completion window")
        .NeedsSet("gameAudioTrack", "the music to switch off");
    b.Field("sceneStartCloud", &ManagerMulti::sceneStartCloud)
        .Field("cameraSceneTarget", &ManagerMulti::cameraSceneTarget)
        .Field("confettiWindow", &ManagerMulti::confettiWindow)
        .Field("completeSound", &ManagerMulti::completeSound)
        .Field("completePrefabs", &ManagerMulti::completePrefabs)
        .Field("gameAudioTrack", &ManagerMulti::gameAudioTrack)
        .Field("distanceToDropPoint", &ManagerMulti::distanceToDropPoint)
        .Op("ItemInOrder", &ManagerMulti::ItemInOrder)
        .Op("ReturnToMain", &ManagerMulti::ReturnToMain)
        .Routine("GameComplete", &ManagerMulti::GameComplete)
        .SceneCheck(RefuseSharedContainerNumbers);
}

void ManagerMulti::ShowSorted(int k, const std::string&, sp::SceneObject& container) {
    ShowEntry(completePrefabs, k);
    if (auto* empty = container.GetComponent<sp::SpriteRenderer>()) empty->SetEnabled(false);
}

} // namespace game
