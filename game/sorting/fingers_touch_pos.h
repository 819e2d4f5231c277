// FingersTouchPos, the slot game's drag handler: follows a pan gesture; on
// release an item within 13 world units per axis of its own container is
// sorted (container picture shown, slot handed back, a new item dealt, bar
// step, cheer, one-shot sound 0, hint restart at 5.5 s) and destroyed; any
// other release slides it home at 2 units per frame with one-shot sound 1,
// a head shake and the hint one second later. With `isScene5` a correct drop
// also fires "Activate" on the container.
#pragma once

#include "game/sorting/slot_rules.h"
#include "game/sorting/sprite_touch_pos.h" // its pointer twin
#include "platform/core/autoplay.h"

#include <string>

namespace game {

class FingersTouchPos : public sp::Component,
                        public GestureDrag,
                        public DealtItem,
                        public sp::AutoplayTarget {
  public:
    sp::Ref<sp::SceneObject> emptyPlace; // transform
    SlotContainers dropPoint;            // containers 1 to 3, by tag
    SlotDropPoints dp;
    int dropNR = 0;
    sp::Vec3 initalPos{};
    std::string parentName;
    bool enableTransform = false;
    sp::Template effects;
    bool isScene5 = false;

    static constexpr DropRule kDropRule = DropRule::Box(13.0f);
    static constexpr DropFeedback kFeedback{.soundCall = SoundCall::OneShot, .hint = true};

    int DropNR() const { return dropNR; }
    void DropNR(int v) { dropNR = v; }
    sp::SceneObject* EmptyPlace() const { return emptyPlace.get(); }
    void EmptyPlace(sp::SceneObject* t) { emptyPlace = t ? t->ref() : sp::Ref<sp::SceneObject>(); }

    void Awake() override;
    void OnEnable() override { EnableGesture(*this); }
    void OnDisable() override { DisableGesture(); }
    void Start() override;
    void Update() override;
    void SetEmptyPlace();
    void TakeDropNumber(int dropNumber) override { DropNR(dropNumber); }
    bool AutoplayGoal(sp::Vec3& goal) const override;

  private:
    void DragBegan() override { PlayGrab(kFeedback); }
    void DragReleased(DragSource source) override;
    void DragCancelled() override { PlayCancelledDrop(kFeedback, enableTransform); }
};

void RegisterFingersTouchPos(sp::Registry& r);

} // namespace game
