// The train item's pointer twin; see sprite_touch_moving.h.
#include "game/sorting/sprite_touch_moving.h"

#include "game/sorting/fingers_touch_moving.h"
#include "game/sorting/manager_moving.h"

namespace game {

namespace {
const sp::Template kNoEffects; // the twin clones no effects
} // namespace

// The twin slides home like its gesture handler.
static_assert(SpriteTouchMoving::kSlideStepPerFrame == FingersTouchMoving::kSlideStepPerFrame);

void SpriteTouchMoving::Start() {
    usingComputer = true;
    PointerItem::Start();
}

void SpriteTouchMoving::JudgeRelease(DragSource) {
    const DroppedItem item = Dropped(kNoEffects);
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
