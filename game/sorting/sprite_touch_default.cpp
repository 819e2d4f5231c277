// The size item's pointer twin; see sprite_touch_default.h.
#include "game/sorting/sprite_touch_default.h"

#include "game/sorting/manager_different_sizes.h"

namespace game {

// Starts the size item's pointer twin and judges its release. Start raises usingComputer before
// the base start runs, overriding any authored value; JudgeRelease then picks the correct or wrong
// drop.
void SpriteTouchDefault::Start() {
    usingComputer = true;
    PointerItem::Start();
}

void SpriteTouchDefault::JudgeRelease(DragSource) {
    const DroppedItem item = Dropped(effects);
    // Both tests must pass: with a target at x 10, an item at x 15 is within 5.5, one at x 16 is
    // not.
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
