// FingersTouchMulti, the multi-container game's drag handler: follows a pan
// gesture; on release an item within ManagerMulti.DistanceToDropPoint world
// units per axis of its own container (one of ten) fills it (filled picture
// shown, empty one hidden, slot handed back, a new item dealt, bar step,
// cheer, one-shot sound 0, hint restart at 5.5 s) and is destroyed; any
// other release slides it home at 1 unit per frame with one-shot sound 1, a
// head shake and the hint one second later.
#pragma once

#include "game/shared/singelton.h"
#include "game/sorting/multi_rules.h"
#include "game/sorting/sprite_touch_multi.h" // its pointer twin
#include "platform/core/autoplay.h"

#include <string>

namespace game {

class FingersTouchMulti : public sp::Component,
                          public GestureDrag,
                          public DealtItem,
                          public sp::AutoplayTarget {
  public:
    inline static sp::Ref<FingersTouchMulti> instance;
    static FingersTouchMulti* MyInstance() { return LookupInstance(instance); }

    MultiContainers dropPoint; // containers 1 to 10, by tag
    MultiDropPoints dp;
    sp::Ref<sp::SceneObject> emptyPlace; // transform
    std::string parentName;
    sp::Vec3 initalPos{};
    bool enableTransform = false;
    int dropNR = 0;
    sp::Template effects;

    static constexpr float kSlideStepPerFrame = 1.0f;
    static constexpr DropFeedback kFeedback{.soundCall = SoundCall::OneShot, .hint = true};
    /// The box around the container, `DistanceToDropPoint` on each axis.
    static DropRule Rule();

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

void RegisterFingersTouchMulti(sp::Registry& r);

} // namespace game
