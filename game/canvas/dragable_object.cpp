// The canvas size game's item; see dragable_object.h.
#include "game/canvas/dragable_object.h"

#include "game/canvas/instantiate_to_pos_different_sizes.h"

namespace game {

// Without a controller the radius is 0, which no distance is strictly below, so such a release can
// never count as correct. JudgeRelease relies on this.
float DragableObject::Radius(int k) const {
    const InstantiateToPosDifferentSizes* manager = InstantiateToPosDifferentSizes::MyInstance();
    return manager ? manager->RadiusOf(k) : 0.0f;
}

// CorrectRelease is the gate for everything after it: once it returns true, k is 1 to 3, container
// k exists, and the controller was there to give a radius above 0. That is why the steps use
// container and manager without testing them again.
void DragableObject::JudgeRelease(DragSource) {
    const int k = dropNr;
    InstantiateToPosDifferentSizes* manager = InstantiateToPosDifferentSizes::MyInstance();
    if (!CorrectRelease(kFeedback, Radius(k))) return;
    sp::SceneObject* container = Container(k);
    CorrectDropSteps steps{
        .sortIntoContainer =
            [this, container, k] {
                // Containers are numbered from 1 and the array from 0, so an item of size 2 marks
                // the DropPoint of entry 1. A container without a DropPoint is passed over and the
                // other steps still run.
                if (DropPoint* dp = DropPointOf(dropPoint[size_t(k - 1)]).get()) dp->containerfull = true;
                auto* image = GetComponent<sp::UIImage>();
                const std::string shown = image ? image->spriteName() : "";
                // Every child named like the picture: it may show in several places of its container.
                for (sp::SceneObject* child : container->children())
                    if (child->name == shown) child->SetActive(true);
            },
        .tellController = {},
        .afterSnap =
            [manager, k] {
                // The marker list is authored separately from the containers, so it may be shorter
                // or have unset entries; the drop then counts without a marker.
                const auto& markers = manager->PrefabObject();
                if (size_t(k) <= markers.size() && markers[size_t(k - 1)])
                    markers[size_t(k - 1)]->SetActive(true);
            },
    };
    // The lambdas above only describe this game's part of the drop; PlayCorrectDrop is what runs
    // them, together with the feedback set in kFeedback.
    PlayCorrectDrop(kFeedback, Dropped(k), steps);
}

void RegisterDragableObject(sp::Registry& r) {
    auto b = r.Add<DragableObject>("DragableObject");
    RegisterCanvasDrag(b);
    RegisterDropNeeds(b, DragableObject::kFeedback, 3);
    b.Needs<InstantiateToPosDifferentSizes>(
         "the canvas size game's controller InstantiateToPosDifferentSizes")
        .Field("dropNr", &DragableObject::dropNr);
}

} // namespace game
