// The train game's drag handler; see fingers_touch_moving.h.
#include "game/sorting/fingers_touch_moving.h"

#include "game/sorting/manager_moving.h"

namespace game {

void FingersTouchMoving::Start() {
    initalPos = transform().position();
    DropPointsOf(dropPoint, dp);
    // The object itself is kept, not its position, so a release or an autoplayer reads where the
    // wagon stands at that moment.
    emptyPlace = MovingTarget(dropPoint, dropNR);
}

void FingersTouchMoving::JudgeRelease(DragSource) {
    // Without a container the target falls back to the zero vector, so `emptyPlace` must be tested
    // before the rule, or a release near the world origin could count as correct. The slot number
    // is 0 because this game has no hint pointer.
    const DroppedItem item{*this, emptyPlace ? emptyPlace->transform.position() : sp::Vec3{}, effects, 0,
                           enableTransform};
    // Each axis is judged on its own: an offset of (5, 5) is accepted, while (7, 0) is not.
    if (emptyPlace && kDropRule.Accepts(transform().position(), item.target))
        PlayCorrectDrop(kFeedback, item, MovingGameSteps(*this, dropNR, parentName, kMarks));
    else
        PlayWrongDrop(kFeedback, item);
}

void FingersTouchMoving::Update() {
    SlideHome(transform(), initalPos, enableTransform, kSlideStepPerFrame);
}

// A false result leaves `goal` untouched. With no controller or no animator the train counts as
// standing still.
bool FingersTouchMoving::AutoplayGoal(sp::Vec3& goal) const {
    if (!emptyPlace || !GestureIdle(enableTransform)) return false;
    // While the train rolls on, its wagons (and the camera) move under the drag.
    const ManagerMoving* manager = ManagerMoving::MyInstance();
    if (const sp::Animator* train = manager ? manager->movingAnim.get() : nullptr)
        if (train->IsTag(ManagerMoving::kTrainMovingTag)) return false;
    goal = emptyPlace->transform.position();
    return true;
}

void RegisterFingersTouchMoving(sp::Registry& r) {
    auto b = r.Add<FingersTouchMoving>("FingersTouchMoving");
    RegisterDropNeeds(b, FingersTouchMoving::kFeedback, 3);
    b.Needs<ManagerMoving>("the train game's controller ManagerMoving")
        .Field("BringToFront", &FingersTouchMoving::BringToFront)
        .Field("DragScale", &FingersTouchMoving::DragScale)
        .Field("effects", &FingersTouchMoving::effects);
    RegisterSpriteTouchMoving(r);
}

} // namespace game
