// The slot item's pointer twin; see sprite_touch_pos.h.
#include "game/sorting/sprite_touch_pos.h"

#include "game/sorting/manager_pos.h"

namespace game {

void SpriteTouchPos::Update() {
    // The base update runs before the touch is read, so a touch seen this frame acts on the item
    // as that update left it.
    PointerItem::Update();
    ReadTouch(*this);
}

void SpriteTouchPos::JudgeRelease(DragSource source) {
    // Only a touch gets the tight box; all other sources get the wide one. An item let go 5 units
    // off in x is a correct drop for the pointer and a wrong one for a touch.
    const DropRule rule = source == DragSource::Touch ? kTouchDropRule : kPointerDropRule;
    const DroppedItem item = Dropped(effects);
    if (emptyPlace && rule.Accepts(transform().position(), item.target))
        PlayCorrectDrop(kFeedback, item, SlotGameSteps(*this, dropNR, parentName, dp));
    else
        PlayWrongDrop(kFeedback, item);
}

void RegisterSpriteTouchPos(sp::Registry& r) {
    auto b = r.Add<SpriteTouchPos>("SpriteTouchPos");
    RegisterDropNeeds(b, SpriteTouchPos::kFeedback, 3);
    b.Needs<ManagerPos>("the slot game's controller ManagerPos")
        .Field("usingComputer", &SpriteTouchPos::usingComputer)
        .Field("effects", &SpriteTouchPos::effects)
        .Field("dropNR", &SpriteTouchPos::dropNR);
}

} // namespace game
