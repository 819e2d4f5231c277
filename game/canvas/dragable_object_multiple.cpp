// The canvas multi-container game's item; see dragable_object_multiple.h.
#include "game/canvas/dragable_object_multiple.h"

#include "game/canvas/instantiate_to_pos_multiple_drop_points.h"

namespace game {

// The base Start must be called here, since it records the item's home; without it initalPos would
// stay at zero and a wrong drop would slide the item there. The containers' DropPoints are then
// looked up once into dp, which the release reads by container number.
void DragableObjectMultiple::Start() {
    CanvasItem::Start();
    DropPointsOf(dropPoint, dp);
}

// Falls back to 0 without a controller, which makes the release fail the strict distance test
// before the manager pointer is used.
float DragableObjectMultiple::Radius(int k) const {
    const InstantiateToPosMultipleDropPoints* manager = InstantiateToPosMultipleDropPoints::MyInstance();
    return manager ? manager->RadiusOf(k) : 0.0f;
}

void DragableObjectMultiple::JudgeRelease(DragSource) {
    const std::string parentName = ParentName(*this);
    const int k = dropNR;
    auto* manager = InstantiateToPosMultipleDropPoints::MyInstance();
    if (!CorrectRelease(kFeedback, Radius(k))) return;
    sp::SceneObject* container = Container(k);
    // The sorting step holds parentName by reference, so steps must not be kept or run after
    // JudgeRelease has returned.
    CorrectDropSteps steps{
        .sortIntoContainer =
            [this, manager, k, &parentName] {
                // Two different numbers are at work: an item with number 7 dealt into slot 2 frees
                // slot 2 but flags its own container through dp[6]. With no slot number in the
                // parent's name, neither flag changes.
                if (int slot = PositionNumber(parentName)) {
                    manager->PosFull(slot) = false;
                    if (DropPoint* own = dp[size_t(k - 1)].get()) own->containerfull = true;
                }
            },
        .tellController =
            [this, manager, container] {
                manager->ItemInOrder();
                // The container itself takes over the item's picture, which needs an image on
                // both; if either lacks one, the container keeps its look and the drop still
                // counts. The container is not null here, because CorrectRelease has measured the
                // distance to it.
                auto* shown = container->GetComponent<sp::UIImage>();
                auto* image = GetComponent<sp::UIImage>();
                if (shown && image) shown->SetSprite(image->spriteName());
            },
        .afterSnap = {},
    };
    PlayCorrectDrop(kFeedback, Dropped(k), steps);
}

void RegisterDragableObjectMultiple(sp::Registry& r) {
    auto b = r.Add<DragableObjectMultiple>("DragableObjectMultiple");
    RegisterCanvasDrag(b);
    RegisterDropNeeds(b, DragableObjectMultiple::kFeedback, DragableObjectMultiple::kContainers);
    b.Needs<InstantiateToPosMultipleDropPoints>(
         "the canvas multi-container game's controller InstantiateToPosMultipleDropPoints")
        .Field("dropNR", &DragableObjectMultiple::dropNR);
}

} // namespace game
