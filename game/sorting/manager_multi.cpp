// The multi-container game's controller; see manager_multi.h.
#include "game/sorting/manager_multi.h"

#include "game/shared/panda.h"
#include "platform/core/library.h"

#include <algorithm>
#include <map>

namespace game {

// Start turns dropPoint into the DropPoints of dpS, so the containers have to be in place before
// Start runs.
void ManagerMulti::Awake() {
    FindContainers(dropPoint);
}

// The slot number is not needed, as ItemInOrder searches the slots itself.
void ManagerMulti::SlotLeftEmpty(int) {
    // A deal that waited for its slot found the pool used up after the last
    // drop had run the completion test: the test runs again now.
    ItemInOrder();
}

void ManagerMulti::ItemInOrder() {
    // Ten deals, or fewer when the pool is shorter.
    MultiGameInOrder(dpS, std::min(kDealsPerGame, PoolSize()));
}

sp::Routine ManagerMulti::GameComplete() {
    StartSceneClouds();
    if (auto* s = Panda::MyInstance()) s->PlayCompleteGame();
    return EndGame(5.0f);
}

namespace {

// Active pool pictures (tagged "PopUpObjects", in active parents) and their container numbers.
void CollectPool(const sp::ObjectDesc& o, bool parentActive,
                 std::vector<std::pair<const sp::ObjectDesc*, int>>& out) {
    // Activity is inherited: an inactive object makes its whole subtree inactive, even children
    // that are marked active themselves. Children are still visited, with active passed down as
    // false.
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
    // The list holds pointers into the scene description, so it is valid only as long as that
    // description is.
    std::vector<std::pair<const sp::ObjectDesc*, int>> pool;
    for (auto& root : scene.roots)
        CollectPool(*root, true, pool);
    std::map<int, const sp::ObjectDesc*> byNumber;
    for (auto& [picture, number] : pool) {
        // emplace keeps the first entry when the number is taken. If two pictures carry number 4,
        // the second call returns fresh as false and leaves the iterator on the first picture, so
        // the error can name both.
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
    b.Needs<Panda>("the panda Panda (its completion jump)")
        .Fields({{"completePrefabs", &ManagerMulti::completePrefabs},
                 {"distanceToDropPoint", &ManagerMulti::distanceToDropPoint}})
        .SceneCheck(RefuseSharedContainerNumbers);
}

void ManagerMulti::ShowSorted(int k, const std::string&, sp::SceneObject& container) {
    ShowEntry(completePrefabs, k);
    if (auto* empty = container.GetComponent<sp::SpriteRenderer>()) empty->SetEnabled(false);
}

} // namespace game
