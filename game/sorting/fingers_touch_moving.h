// FingersTouchMoving, the train game's drag handler: follows a pan gesture; a
// release within 6 world units per axis of its container (where the wagon is
// now) marks its position empty, shows the matching picture on the container,
// clones `effects`, counts the drop in ManagerMoving, fills the bar, plays
// one-shot sound 0 and removes the item; any other release plays one-shot
// sound 1, shakes the panda's head and slides the item home at 2 units per
// frame. No cheer, no snap, no hint pointer.
#pragma once

#include "game/sorting/family_item.h"
#include "game/sorting/moving_rules.h"
#include "game/sorting/sprite_touch_moving.h" // its pointer twin
#include "platform/core/autoplay.h"

#include <string>

namespace game {

class FingersTouchMoving : public FamilyItem<3, DragSpace::World>,
                           public GestureDrag,
                           public DealtItem,
                           public sp::AutoplayTarget,
                           public ReportsDropZones {
  public:
    sp::Ref<sp::SceneObject> emptyPlace; // transform
    sp::Vec3 initalPos{};
    std::string parentName;
    MovingDropPoints dp;
    sp::Template effects;
    int dropNR = 0;
    float deltaX = 0, deltaY = 0;
    sp::Vec2 mousePos{};

    static constexpr DropRule kDropRule = DropRule::Box(6.0f);
    static constexpr float kSlideStepPerFrame = 2.0f;
    static constexpr MovingMarks kMarks{.lastMarkedPosition = 13, .showPicture = true};
    static constexpr DropFeedback kFeedback{.soundCall = SoundCall::OneShot,
                                            .cloneEffects = true,
                                            .cheer = false,
                                            .headShake = true,
                                            .snap = false,
                                            .hint = false};

    int DropNR() const { return dropNR; }
    void DropNR(int v) { dropNR = v; }

    void OnEnable() override { EnableGesture(*this, *this); }
    void OnDisable() override { DisableGesture(); }
    void Start() override;
    void Update() override;
    void TakeDropNumber(int dropNumber) override { DropNR(dropNumber); }
    bool AutoplayGoal(sp::Vec3& goal) const override;
    std::vector<DropZone> DropZones() const override {
        std::vector<DropZone> out;
        for (const auto& c : dropPoint)
            if (c) out.push_back({c.get(), kDropRule});
        return out;
    }

    float DragLookScale() const override { return DragScale; }

  protected:
    const DropFeedback& Feedback() const override { return kFeedback; }
    void JudgeRelease(DragSource source) override;
};

void RegisterFingersTouchMoving(sp::Registry& r);

} // namespace game
