// The size item's pointer twin; see sprite_touch_default.h.
#include "game/sorting/sprite_touch_default.h"

#include "game/sorting/manager_different_sizes.h"

namespace game {

void SpriteTouchDefault::Awake() {
    FindContainers(dropPoint);
}

// Runs after Awake, whose containers are needed to find the drop points. The target is worked out
// once from `dropNr`, so the number has to be set before this; TakeDropNumber later changes the
// number but not `emptyPlace`.
void SpriteTouchDefault::Start() {
    usingComputer = true;
    initalPos = transform().position();
    DropPointsOf(dropPoint, dp);
    emptyPlace = Numbered(dropPoint, dropNr, emptyPlace);
}

// `enableTransform` links this slide with the drop playback in DragReleased, which is handed the
// same flag; home is where the item stood at Start.
void SpriteTouchDefault::Update() {
    SlideHome(transform(), initalPos, enableTransform);
}

void SpriteTouchDefault::DragReleased(DragSource) {
    const DroppedItem item{*this,           emptyPlace ? emptyPlace->transform.position() : sp::Vec3{},
                           effects,         0,
                           enableTransform, &locked};
    // Without a target the zero position above is only a filler and the drop counts as wrong. At
    // equal depth, a release 4 units off in x and 5 in y is within the 5.5 box; 6 units off in x
    // is not.
    if (emptyPlace && kDropRule.Accepts(transform().position(), item.target))
        PlayCorrectDrop(kFeedback, item, SizeGameSteps(*this, dropNr, parentName, dropPoint, dp));
    else
        PlayWrongDrop(kFeedback, item);
}

void RegisterSpriteTouchDefault(sp::Registry& r) {
    auto b = r.Add<SpriteTouchDefault>("SpriteTouchDefault");
    RegisterDropNeeds(b, SpriteTouchDefault::kFeedback, 3);
    b.Needs<ManagerDifferentSizes>("the size game's controller ManagerDifferentSizes")
        .Field("usingComputer", &SpriteTouchDefault::usingComputer)
        .Field("effects", &SpriteTouchDefault::effects)
        .Field("dropNr", &SpriteTouchDefault::dropNr);
}

} // namespace game
