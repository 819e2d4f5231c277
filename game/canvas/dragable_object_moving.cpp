// The canvas moving game's item; see dragable_object_moving.h.
#include "game/canvas/dragable_object_moving.h"

#include "game/canvas/instantiate_to_pos_moving.h"

namespace game {

// Gives 0 when there is no controller, so the release cannot pass the strict distance test and the
// steps never run with a null manager.
float DragableObjectMoving::Radius(int k) const {
    const InstantiateToPosMoving* manager = InstantiateToPosMoving::MyInstance();
    return manager ? manager->RadiusOf(k) : 0.0f;
}

// The item's parent names the position it was rolled out at, and dropNR names its container. The
// name is copied into the sorting step, so that step does not depend on this local.
void DragableObjectMoving::JudgeRelease(DragSource) {
    const std::string parentName = ParentName(*this);
    const int k = dropNR;
    InstantiateToPosMoving* manager = InstantiateToPosMoving::MyInstance();
    if (!CorrectRelease(kFeedback, Radius(k))) return;
    CorrectDropSteps steps{
        .sortIntoContainer =
            [manager, parentName] {
                // Positions run from 1 to 18, so position 18 sets entry 17. The check against the
                // list's own size also covers a controller with fewer entries and a parent that is
                // no position.
                const int n = PositionNumber(parentName, kPositions);
                auto& placed = manager->PosEmpty();
                if (n >= 1 && size_t(n) <= placed.size()) placed[size_t(n - 1)] = true;
                // The count goes up even when no position was marked, and before CheckPosition is
                // called, so the check already includes this drop.
                manager->CurrentNrObject(manager->CurrentNrObject() + 1);
                manager->CheckPosition();
            },
        .tellController = {},
        .afterSnap = {},
    };
    PlayCorrectDrop(kFeedback, Dropped(k), steps);
}

void RegisterDragableObjectMoving(sp::Registry& r) {
    auto b = r.Add<DragableObjectMoving>("DragableObjectMoving");
    RegisterCanvasDrag(b);
    RegisterDropNeeds(b, DragableObjectMoving::kFeedback, 3);
    b.Needs<InstantiateToPosMoving>("the canvas moving game's controller InstantiateToPosMoving")
        .Field("dropNR", &DragableObjectMoving::dropNR);
}

} // namespace game
