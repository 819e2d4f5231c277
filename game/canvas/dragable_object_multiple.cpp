// The canvas multi-container game's item; see dragable_object_multiple.h.
#include "game/canvas/dragable_object_multiple.h"

#include "game/canvas/instantiate_to_pos_multiple_drop_points.h"

namespace game {

namespace {
// Fills the effects place of each DroppedItem; the canvas feedback clones no effects.
const sp::Template kNoEffects;
} // namespace

void DragableObjectMultiple::Awake() {
    FindContainers(dropPoint);
}

// The DropPoints are read from the containers that Awake found, so this has to come after it. They
// are cached here, and the release then needs no lookup.
void DragableObjectMultiple::Start() {
    initalPos = CanvasPlace(*this);
    DropPointsOf(dropPoint, dp);
}

void DragableObjectMultiple::Update() {
    SlideHomeOnCanvas(gameObject(), initalPos, enableTransform, kSlideStepPerFrame);
}

void DragableObjectMultiple::DragReleased(DragSource) {
    const std::string parentName = ParentName(*this);
    const int k = dropNR;
    if (k < 1 || k > kContainers) return;
    sp::SceneObject* container = dropPoint[size_t(k - 1)].get();
    auto* manager = InstantiateToPosMultipleDropPoints::MyInstance();
    const DroppedItem item{*this, container ? CanvasPlace(*container) : sp::Vec3{}, kNoEffects, 0,
                           enableTransform};
    // A missing container is a wrong drop, and testing it first keeps the zero fallback target out
    // of the measurement. Past this line the steps may use the container unchecked.
    if (!container || !DropRule::Distance(manager->RadiusOf(k)).Accepts(CanvasPlace(*this), item.target)) {
        PlayWrongDrop(kFeedback, item);
        return;
    }
    // The sorting step holds the parent's name by reference, so it has to run before this method
    // returns. Storing it for a later frame would leave the reference dangling.
    CorrectDropSteps steps{
        .sortIntoContainer =
            [this, manager, k, &parentName] {
                // The slot and the container are separate numbers here: item 7 from slot 2 clears
                // PosFull(2) and raises the DropPoint at index 6. If the parent is no slot,
                // neither flag changes.
                if (int slot = PositionNumber(parentName)) {
                    manager->PosFull(slot) = false;
                    if (DropPoint* own = dp[size_t(k - 1)].get()) own->containerfull = true;
                }
            },
        .tellController =
            [this, manager, container] {
                // The controller is told once the slot has been handed back, so it can see the
                // slot as free.
                manager->ItemInOrder();
                auto* shown = container->GetComponent<sp::UIImage>();
                auto* image = GetComponent<sp::UIImage>();
                // The container's own image takes the item's sprite, so a later drop there
                // replaces the picture. Without an image on both objects the picture stays as it
                // was.
                if (shown && image) shown->SetSprite(image->spriteName());
            },
        .afterSnap = {},
    };
    PlayCorrectDrop(kFeedback, item, steps);
}

// Uses the same range as the release: 10 gives index 9, while 0 or 11 gives no target and so no
// drag.
bool DragableObjectMultiple::AutoplayCanvasDrag(sp::Vec2& from, sp::Vec2& to, std::string& piece) const {
    const sp::SceneObject* target =
        dropNR >= 1 && dropNR <= kContainers ? dropPoint[size_t(dropNR - 1)].get() : nullptr;
    return CanvasAutoplayDrag(*this, target, enableTransform, from, to, piece);
}

void RegisterDragableObjectMultiple(sp::Registry& r) {
    auto b = r.Add<DragableObjectMultiple>("DragableObjectMultiple");
    RegisterCanvasDrag(b);
    // The container count passed here is the one that sizes the arrays and bounds the release, so
    // all three change together.
    RegisterDropNeeds(b, DragableObjectMultiple::kFeedback, DragableObjectMultiple::kContainers);
    b.Needs<InstantiateToPosMultipleDropPoints>(
         "the canvas multi-container game's controller InstantiateToPosMultipleDropPoints")
        .Field("dropNR", &DragableObjectMultiple::dropNR);
}

} // namespace game
