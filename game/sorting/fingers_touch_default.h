// FingersTouchDefault, the size game's drag handler: follows a pan gesture; on
// release an item within DistanceToDropPointX of its own container along x
// and DistanceToDropPointY along y (each axis on its own, bounds included) is
// sorted (container full, its pictures and effect shown, bar step, cheer,
// one-shot sounds 0 and 2 layered, hint restart at 5.5 s) and destroyed; any
// other release slides it home at 2 units per frame with one-shot sound 1, a
// head shake and the hint one second later. The controller is not called.
#pragma once

#include "game/sorting/size_rules.h"
#include "game/sorting/sprite_touch_default.h" // its pointer twin
#include "platform/core/autoplay.h"

#include <string>

namespace game {

class FingersTouchDefault : public sp::Component,
                            public GestureDrag,
                            public DealtItem,
                            public sp::AutoplayTarget {
  public:
    sp::Ref<sp::SceneObject> emptyPlace; // transform
    sp::Vec3 initalPos{};
    sp::Template effects;
    bool enableTransform = false;
    std::string parentName;
    SlotContainers dropPoint; // containers 1 to 3, by tag
    SlotDropPoints dp;
    int dropNr = 0;

    static constexpr DropFeedback kFeedback{
        .soundCall = SoundCall::OneShot, .correctSounds = {0, 2}, .hint = true};

    int DropNr() const { return dropNr; }
    void DropNr(int v) { dropNr = v; }
    sp::SceneObject* EmptyPlace() const { return emptyPlace.get(); }
    void EmptyPlace(sp::SceneObject* t) { emptyPlace = t ? t->ref() : sp::Ref<sp::SceneObject>(); }

    void Awake() override;
    void OnEnable() override { EnableGesture(*this); }
    void OnDisable() override { DisableGesture(); }
    void Start() override;
    void Update() override;
    void SetEmptyPlace();
    void TakeDropNumber(int dropNumber) override { DropNr(dropNumber); }
    bool AutoplayGoal(sp::Vec3& goal) const override;

  private:
    void DragBegan() override { PlayGrab(kFeedback); }
    void DragReleased(DragSource source) override;
    void DragCancelled() override { PlayCancelledDrop(kFeedback, enableTransform); }
};

void RegisterFingersTouchDefault(sp::Registry& r);

} // namespace game
