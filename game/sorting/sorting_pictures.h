// The sprite games' drag classes: for each game a drag handler that follows a
// pan gesture and its pointer twin (pointer press, drag and release on its
// collider). Each is a declaration over DragPicture of its own constants (its
// kind's rules: kind_rules.h; the feedback they name: DropFeedback); what one
// does besides its kind's rules is in sorting_pictures.cpp.
#pragma once

#include "game/shared/singelton.h"
#include "game/sorting/drag_picture.h"
#include "game/sorting/manager_different_sizes.h"
#include "game/sorting/manager_moving.h"
#include "game/sorting/manager_multi.h"
#include "game/sorting/manager_pos.h"

namespace game {

// FingersTouchPos, the slot game's drag handler. With `isScene5` a correct
// drop also fires "Activate" on the container.
class FingersTouchPos
    : public DragPicture<FingersTouchPos, Kind::Slot, ManagerPos, GestureDrag, DragSpace::World, 3, 2>,
      public DropNRNumber {
  public:
    bool isScene5 = false;

    static constexpr DropRule kDropRule = DropRule::Box(13.0f);
    static constexpr DropFeedback kFeedback{.soundCall = SoundCall::OneShot, .hint = true};

  protected:
    void ExtraSteps(CorrectDropSteps& steps) override;
};

// SpriteTouchPos, the slot item's pointer twin: grabbed by a pointer press
// (when `usingComputer`) or by touch 0 coming down on its collider, with a
// tighter box for a touch than for the pointer.
class SpriteTouchPos
    : public DragPicture<SpriteTouchPos, Kind::Slot, ManagerPos, PointerDrag, DragSpace::World, 3, 2>,
      public DropNRNumber {
  public:
    static constexpr DropRule kPointerDropRule = DropRule::Box(13.0f);
    static constexpr DropRule kTouchDropRule = DropRule::Box(2.5f);
    static constexpr DropFeedback kFeedback{
        .soundCall = SoundCall::Clip, .hint = false, .lockAfterCorrect = true};

    /// The slide home, then touch 0.
    void Update() override {
        DragPicture::Update();
        ReadTouch(*this);
    }

  protected:
    DropRule ReleaseRule(DragSource source) const override {
        return source == DragSource::Touch ? kTouchDropRule : kPointerDropRule;
    }
};

// FingersTouchMulti, the multi-container game's drag handler: its box is the
// controller's authored DistanceToDropPoint.
class FingersTouchMulti
    : public DragPicture<FingersTouchMulti, Kind::Multi, ManagerMulti, GestureDrag, DragSpace::World, 10, 1>,
      public DropNRNumber {
  public:
    static FingersTouchMulti* MyInstance() { return LookupInstance<FingersTouchMulti>(); }

    static constexpr DropFeedback kFeedback{.soundCall = SoundCall::OneShot, .hint = true};
    /// The box around the container, `DistanceToDropPoint` on each axis.
    static DropRule Rule();

  protected:
    DropRule ReleaseRule(DragSource) const override { return Rule(); }
};

// SpriteTouchMulti, the multi-container item's pointer twin. ManagerMulti
// hands it its container number as it does its gesture twin, so a template
// may carry either or both.
class SpriteTouchMulti
    : public DragPicture<SpriteTouchMulti, Kind::Multi, ManagerMulti, PointerDrag, DragSpace::World, 10, 2>,
      public DropNRNumber {
  public:
    static constexpr DropRule kDropRule = DropRule::Box(2.5f);
    static constexpr bool kAlwaysPointer = true; ///< `usingComputer` set on start
    static constexpr DropFeedback kFeedback{
        .soundCall = SoundCall::Clip, .hint = false, .lockAfterCorrect = true};
};

// FingersTouchDefault, the size game's drag handler: its correct sounds 0
// and 2 are layered.
class FingersTouchDefault : public DragPicture<FingersTouchDefault, Kind::Size, ManagerDifferentSizes,
                                               GestureDrag, DragSpace::World, 3, 2>,
                            public DropNrNumber {
  public:
    static constexpr DropFeedback kFeedback{
        .soundCall = SoundCall::OneShot, .correctSounds = {0, 2}, .hint = true};

  protected:
    /// The box round the container, ManagerDifferentSizes' `distanceToDropPointX` by `...Y`.
    DropRule ReleaseRule(DragSource) const override;
};

// SpriteTouchDefault, the size item's pointer twin (no raw touches): sounds 0
// then 2 as the player's clip, so 2 cuts 0 off. An item placed in the scene
// by hand takes its container number from scene data (`dropNr`).
class SpriteTouchDefault : public DragPicture<SpriteTouchDefault, Kind::Size, ManagerDifferentSizes,
                                              PointerDrag, DragSpace::World, 3, 2>,
                           public DropNrNumber {
  public:
    static constexpr DropRule kDropRule = DropRule::Box(5.5f);
    static constexpr bool kAlwaysPointer = true; ///< `usingComputer` set on start
    static constexpr DropFeedback kFeedback{
        .soundCall = SoundCall::Clip, .correctSounds = {0, 2}, .hint = false, .lockAfterCorrect = true};
};

// FingersTouchMoving, the train game's drag handler, judged where the wagon
// is now. It declares `deltaX`, `deltaY` and `mousePos` and never uses them.
class FingersTouchMoving : public DragPicture<FingersTouchMoving, Kind::Moving, ManagerMoving, GestureDrag,
                                              DragSpace::World, 3, 2>,
                           public DropNRNumber {
  public:
    float deltaX = 0, deltaY = 0;
    sp::Vec2 mousePos{};

    static constexpr DropRule kDropRule = DropRule::Box(6.0f);
    static constexpr MovingMarks kMarks{.lastMarkedPosition = 13, .showPicture = true};
    static constexpr DropFeedback kFeedback{
        .soundCall = SoundCall::OneShot, .cheer = false, .snap = false, .hint = false};
};

// SpriteTouchMoving, the train item's pointer twin: without a container
// number it has no target and every release slides it home.
class SpriteTouchMoving
    : public DragPicture<SpriteTouchMoving, Kind::Moving, ManagerMoving, PointerDrag, DragSpace::World, 3, 2>,
      public DropNRNumber {
  public:
    static constexpr DropRule kDropRule = DropRule::Box(2.5f);
    static constexpr MovingMarks kMarks{.lastMarkedPosition = 18, .showPicture = false};
    static constexpr bool kAlwaysPointer = true; ///< `usingComputer` set on start
    static constexpr DropFeedback kFeedback{.soundCall = SoundCall::Clip,
                                            .cloneEffects = false,
                                            .cheer = false,
                                            .headShake = false,
                                            .snap = false,
                                            .hint = false};
};

} // namespace game
