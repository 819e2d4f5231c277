// The sprite games' drag classes: for each game a drag handler that follows a
// pan gesture and its pointer twin (pointer press, drag and release on its
// collider). Each is a declaration over DragPicture of its own constants;
// what one does besides its kind's rules is in sorting_pictures.cpp.
#pragma once

#include "game/shared/singelton.h"
#include "game/sorting/drag_picture.h"
#include "game/sorting/manager_different_sizes.h"
#include "game/sorting/manager_moving.h"
#include "game/sorting/manager_multi.h"
#include "game/sorting/manager_pos.h"

namespace game {

// FingersTouchPos, the slot game's drag handler: on release an item within 13
// world units per axis of its own container is sorted (container picture
// shown, slot handed back, a new item dealt, bar step, cheer, one-shot sound
// 0, hint restart at 5.5 s) and destroyed; any other release slides it home
// at 2 units per frame with one-shot sound 1, a head shake and the hint one
// second later. With `isScene5` a correct drop also fires "Activate" on the
// container.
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
// (when `usingComputer`) or by touch 0 coming down on its collider; released
// with a tolerance of 13 world units per axis for the pointer (and a tap or a
// key) and 2.5 for a touch; sounds as the player's clip; no gesture, scale,
// drawing order or hint pointer; `locked` after a correct drop.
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

// FingersTouchMulti, the multi-container game's drag handler: on release an
// item within ManagerMulti.DistanceToDropPoint world units per axis of its own
// container (one of ten) fills it (filled picture shown, empty one hidden,
// slot handed back, a new item dealt, bar step, cheer, one-shot sound 0, hint
// restart at 5.5 s) and is destroyed; any other release slides it home at 1
// unit per frame with one-shot sound 1, a head shake and the hint one second
// later.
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

// SpriteTouchMulti, the multi-container item's pointer twin (when
// `usingComputer`, which its start step sets): a fixed 2.5 world units per
// axis; sounds as the player's clip; effects cloned on every correct drop; no
// gesture, scale, drawing order or hint pointer; `locked` after a correct
// drop; slides home at 2 units per frame. ManagerMulti hands it its container
// number as it does its gesture twin, so a template may carry either or both.
class SpriteTouchMulti
    : public DragPicture<SpriteTouchMulti, Kind::Multi, ManagerMulti, PointerDrag, DragSpace::World, 10, 2>,
      public DropNRNumber {
  public:
    static constexpr DropRule kDropRule = DropRule::Box(2.5f);
    static constexpr bool kAlwaysPointer = true; ///< `usingComputer` set on start
    static constexpr DropFeedback kFeedback{
        .soundCall = SoundCall::Clip, .hint = false, .lockAfterCorrect = true};
};

// FingersTouchDefault, the size game's drag handler: on release an item within
// DistanceToDropPointX of its own container along x and DistanceToDropPointY
// along y (each axis on its own, bounds included) is sorted (container full,
// its pictures and effect shown, bar step, cheer, one-shot sounds 0 and 2
// layered, hint restart at 5.5 s) and destroyed; any other release slides it
// home at 2 units per frame with one-shot sound 1, a head shake and the hint
// one second later. The controller is not called.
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

// SpriteTouchDefault, the size item's pointer twin (`usingComputer` is set on
// start; no raw touches): released with a fixed 5.5 world units per axis;
// sounds 0 then 2 as the player's clip, so 2 cuts 0 off; no gesture, scale,
// drawing order or hint pointer; `locked` after a correct drop. Its container
// number is handed over by the controller's deal like the gesture handler's;
// an item placed in the scene by hand takes it from scene data (`dropNr`).
class SpriteTouchDefault : public DragPicture<SpriteTouchDefault, Kind::Size, ManagerDifferentSizes,
                                              PointerDrag, DragSpace::World, 3, 2>,
                           public DropNrNumber {
  public:
    static constexpr DropRule kDropRule = DropRule::Box(5.5f);
    static constexpr bool kAlwaysPointer = true; ///< `usingComputer` set on start
    static constexpr DropFeedback kFeedback{
        .soundCall = SoundCall::Clip, .correctSounds = {0, 2}, .hint = false, .lockAfterCorrect = true};
};

// FingersTouchMoving, the train game's drag handler: a release within 6 world
// units per axis of its container (where the wagon is now) marks its position
// empty, shows the matching picture on the container, clones `effects`,
// counts the drop in ManagerMoving, fills the bar, plays one-shot sound 0 and
// removes the item; any other release plays one-shot sound 1, shakes the
// panda's head and slides the item home at 2 units per frame. No cheer, no
// snap, no hint pointer.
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

// SpriteTouchMoving, the train item's pointer twin (when `usingComputer`, set
// at start-up, and not `locked`): the item's depth is 0 while dragged; a
// release within 2.5 world units per axis of its container marks "POS1" ..
// "POS18" empty, counts the drop, fills the bar and plays sound 0 as the
// player's clip; any other release plays sound 1 the same way and slides the
// item home. No gesture, scale, drawing order, effect, container picture or
// head shake. Its number comes from the controller like the gesture
// handler's; without one it has no target and every release slides it home.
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
