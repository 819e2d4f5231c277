// The multi-container item's pointer twin; see sprite_touch_multi.h.
#include "game/sorting/sprite_touch_multi.h"

#include "game/sorting/manager_multi.h"

namespace game {

void SpriteTouchMulti::Start() {
    // Set before the base start runs, replacing whatever the registered `usingComputer` field
    // held.
    usingComputer = true;
    PointerItem::Start();
}

void SpriteTouchMulti::JudgeRelease(DragSource) {
    const DroppedItem item = Dropped(effects);
    // With `emptyPlace` false the drop is wrong even right on the target. The box tests each axis
    // alone: 2 units off in both x and y passes, though the straight distance is about 2.8.
    if (emptyPlace && kDropRule.Accepts(transform().position(), item.target))
        PlayCorrectDrop(kFeedback, item, MultiGameSteps(*this, dropNR, parentName, dropPoint, dp));
    else
        PlayWrongDrop(kFeedback, item);
}

void RegisterSpriteTouchMulti(sp::Registry& r) {
    auto b = r.Add<SpriteTouchMulti>("SpriteTouchMulti");
    RegisterDropNeeds(b, SpriteTouchMulti::kFeedback, 10);
    b.Needs<ManagerMulti>("the multi-container game's controller ManagerMulti")
        .Field("usingComputer", &SpriteTouchMulti::usingComputer)
        .Field("effects", &SpriteTouchMulti::effects);
}

} // namespace game
