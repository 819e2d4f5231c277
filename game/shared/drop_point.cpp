/*
 * Names the container tags and registers the drop components; container 1 carries no number, so
 * its tag is plain "DropPoint".
 */
#include "game/shared/drop_point.h"

namespace game {

std::string ContainerTag(int n) {
    return n == 1 ? "DropPoint" : "DropPoint" + std::to_string(n);
}

void RegisterDropPoint(sp::Registry& r) {
    r.Add<DropPoint>("DropPoint");
    r.Add<DropToNr>("DropToNr").Field("dropNr", &DropToNr::dropNr);
    r.Add<MyItem>("MyItem").Field("image", &MyItem::image).Op("MyItemID", &MyItem::MyItemID);
}

} // namespace game
