#include "game/shared/drop_point.h"

#include <utility>

namespace game {

std::string ContainerTag(int n) {
    return n == 1 ? "DropPoint" : "DropPoint" + std::to_string(n);
}

void RandomItemInstatiater::Awake() {
    // One finger drives one item from the first game scene on, for good.
    sp::engine().input().multiTouchEnabled = false;
    popUpObjects.clear();
    for (sp::SceneObject* o : sp::engine().FindGameObjectsWithTag("PopUpObjects"))
        popUpObjects.push_back(o->ref());
}

void RandomItemInstatiater::Start() {
    ArrayRandomize();
}

void RandomItemInstatiater::ArrayRandomize() {
    // j < k strictly: a random cyclic permutation (Sattolo), not the usual shuffle.
    for (int k = 0; k < int(popUpObjects.size()); ++k) {
        int j = k == 0 ? 0 : sp::engine().random().Range(0, k);
        std::swap(popUpObjects[size_t(k)], popUpObjects[size_t(j)]);
    }
}

void RegisterDropPoint(sp::Registry& r) {
    r.Add<DropPoint>("DropPoint");
    r.Add<DropToNr>("DropToNr").Field("dropNr", &DropToNr::dropNr);
    r.Add<MyItem>("MyItem").Field("image", &MyItem::image).Op("MyItemID", &MyItem::MyItemID);
    r.Add<RandomItemInstatiater>("RandomItemInstatiater")
        .Field("popUpObjects", &RandomItemInstatiater::popUpObjects)
        .Op("ArrayRandomize", &RandomItemInstatiater::ArrayRandomize);
}

} // namespace game
