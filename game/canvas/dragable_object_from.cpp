// The canvas slot game's item; see dragable_object_from.h.
#include "game/canvas/dragable_object_from.h"

#include "game/canvas/instantiate_to_pos.h"
#include "game/sorting/slot_rules.h"

namespace game {

namespace {
// It lives as long as the program, so a DroppedItem can point at it after the release has
// returned.
const sp::Template kNoEffects;
} // namespace

void DragableObjectFrom::Awake() {
    FindContainers(dropPoint);
}

// Read once, so each later slide returns to this same place however often the item is dragged.
void DragableObjectFrom::Start() {
    initalPos = CanvasPlace(*this);
}

void DragableObjectFrom::Update() {
    SlideHomeOnCanvas(gameObject(), initalPos, enableTransform, kSlideStepPerFrame);
}

void DragableObjectFrom::DragReleased(DragSource) {
    // Kept in a member because the sorting step captures `this` and reads it later to learn which
    // slot the item came from.
    parentName = ParentName(*this);
    const int c = dropNR;
    if (c < 1 || c > 3) return;
    sp::SceneObject* container = dropPoint[size_t(c - 1)].get();
    InstantiateToPos* manager = InstantiateToPos::MyInstance();
    const DroppedItem item{*this, container ? CanvasPlace(*container) : sp::Vec3{}, kNoEffects, 0,
                           enableTransform};
    // The container is tested first, so the zero fallback target is never measured. A number
    // without an entry in the controller's distances has radius 0, which no distance is strictly
    // below, so that release is wrong.
    if (!container || !DropRule::Distance(manager->RadiusOf(c)).Accepts(CanvasPlace(*this), item.target)) {
        PlayWrongDrop(kFeedback, item);
        return;
    }
    CorrectDropSteps steps{
        .sortIntoContainer =
            [this, manager] {
                // The DropPoint raised is the one numbered like the slot, not like the item's
                // container. An item from slot 2 sorted into container 3 clears PosFull(2) and
                // raises DropPoint 2, the pair ItemInOrder tests before it deals slot 2. A parent
                // that is no slot gives 0 and changes nothing.
                if (int slot = PositionNumber(parentName)) {
                    manager->PosFull(slot) = false;
                    if (DropPoint* dp = DropPointOf(dropPoint[size_t(slot - 1)]).get())
                        dp->containerfull = true;
                }
            },
        .tellController =
            [this, manager, c] {
                // ItemInOrder looks for a slot that is not full and whose DropPoint is raised, so
                // the sorting step must have run before this call.
                manager->ItemInOrder();
                auto* image = GetComponent<sp::UIImage>();
                ShowContainerPicture(manager->ObjectNames(), manager->CompletePrefabs(), c,
                                     image ? image->spriteName() : "");
            },
        .afterSnap = {},
    };
    PlayCorrectDrop(kFeedback, item, steps);
}

bool DragableObjectFrom::AutoplayCanvasDrag(sp::Vec2& from, sp::Vec2& to, std::string& piece) const {
    // A number outside 1 to 3 gives a null target, so the autoplayer is offered no drag for an
    // item the release would ignore.
    const sp::SceneObject* target =
        dropNR >= 1 && dropNR <= 3 ? dropPoint[size_t(dropNR - 1)].get() : nullptr;
    return CanvasAutoplayDrag(*this, target, enableTransform, from, to, piece);
}

void RegisterDragableObjectFrom(sp::Registry& r) {
    auto b = r.Add<DragableObjectFrom>("DragableObjectFrom");
    RegisterCanvasDrag(b);
    RegisterDropNeeds(b, DragableObjectFrom::kFeedback, 3);
    b.Needs<InstantiateToPos>("the canvas slot game's controller InstantiateToPos")
        .Field("dropNR", &DragableObjectFrom::dropNR);
}

} // namespace game
