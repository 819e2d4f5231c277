// The train item's pointer twin; see sprite_touch_moving.h.
#include "game/sorting/sprite_touch_moving.h"

#include "game/sorting/fingers_touch_moving.h"
#include "game/sorting/manager_moving.h"

namespace game {

void SpriteTouchMoving::Awake() {
    FindContainers(dropPoint);
}

// The home position and target are taken once, after Awake has filled `dropPoint`; a number handed
// over later would leave `emptyPlace` as it is.
void SpriteTouchMoving::Start() {
    usingComputer = true;
    initalPos = transform().position();
    DropPointsOf(dropPoint, dp);
    emptyPlace = MovingTarget(dropPoint, dropNR);
}

void SpriteTouchMoving::Update() {
    // The step size belongs to the gesture handler, so changing it there changes this slide too.
    SlideHome(transform(), initalPos, enableTransform, FingersTouchMoving::kSlideStepPerFrame);
}

void SpriteTouchMoving::DragReleased(DragSource) {
    const DroppedItem item{
        *this, emptyPlace ? emptyPlace->transform.position() : sp::Vec3{}, {}, 0, enableTransform, &locked};
    // The target test comes first, since a missing target leaves a zero position that a release
    // near the origin could otherwise match.
    if (emptyPlace && kDropRule.Accepts(transform().position(), item.target))
        PlayCorrectDrop(kFeedback, item, MovingGameSteps(*this, dropNR, parentName, kMarks));
    else
        PlayWrongDrop(kFeedback, item);
}

void RegisterSpriteTouchMoving(sp::Registry& r) {
    auto b = r.Add<SpriteTouchMoving>("SpriteTouchMoving");
    RegisterDropNeeds(b, SpriteTouchMoving::kFeedback, 3);
    b.Needs<ManagerMoving>("the train game's controller ManagerMoving");
}

} // namespace game
