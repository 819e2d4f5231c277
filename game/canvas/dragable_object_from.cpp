// The canvas slot game's item; see dragable_object_from.h.
#include "game/canvas/dragable_object_from.h"

#include "game/canvas/instantiate_to_pos.h"
#include "game/sorting/slot_rules.h"

namespace game {

// A missing controller gives radius 0, so the strict distance test fails and JudgeRelease returns
// before it uses the controller.
float DragableObjectFrom::Radius(int k) const {
    const InstantiateToPos* manager = InstantiateToPos::MyInstance();
    return manager ? manager->RadiusOf(k) : 0.0f;
}

// The parent's name is read at the release and kept in a member, where the sorting step finds it
// through this. It tells which slot the item was dealt into, while dropNR tells which container it
// belongs to; the two numbers are independent.
void DragableObjectFrom::JudgeRelease(DragSource) {
    parentName = ParentName(*this);
    const int c = dropNR;
    InstantiateToPos* manager = InstantiateToPos::MyInstance();
    if (!CorrectRelease(kFeedback, Radius(c))) return;
    CorrectDropSteps steps{
        .sortIntoContainer =
            [this, manager] {
                // The container with the slot's number, not the item's own, is marked full.
                if (int slot = PositionNumber(parentName)) {
                    // Clearing the flag hands the slot back. For an item with number 3 lying in
                    // slot 2, slot 2 is freed and entry 1 of dropPoint is flagged, while the
                    // picture below is shown for container 3. A position number of 0 skips both.
                    manager->PosFull(slot) = false;
                    if (DropPoint* dp = DropPointOf(dropPoint[size_t(slot - 1)]).get())
                        dp->containerfull = true;
                }
            },
        .tellController =
            [this, manager, c] {
                // The controller's check works on the containers' full flags, so it belongs after
                // the sorting step that raises them.
                manager->ItemInOrder();
                auto* image = GetComponent<sp::UIImage>();
                ShowContainerPicture(manager->ObjectNames(), manager->CompletePrefabs(), c,
                                     image ? image->spriteName() : "");
            },
        .afterSnap = {},
    };
    PlayCorrectDrop(kFeedback, Dropped(c), steps);
}

void RegisterDragableObjectFrom(sp::Registry& r) {
    auto b = r.Add<DragableObjectFrom>("DragableObjectFrom");
    RegisterCanvasDrag(b);
    RegisterDropNeeds(b, DragableObjectFrom::kFeedback, DragableObjectFrom::kContainers);
    b.Needs<InstantiateToPos>("the canvas slot game's controller InstantiateToPos")
        .Field("dropNR", &DragableObjectFrom::dropNR);
}

} // namespace game
