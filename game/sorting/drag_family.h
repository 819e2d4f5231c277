// The drag family: the sorting games' controllers and drag handlers built
// from a few shared pieces, so each class is a small file with its own
// fields and only its own differences.
//
//   drag_common.h   mechanics: box / distance tests, slide home, pan follow, lookups
//   game/shared/drag_item.h  DragItem: the one input shape (Grabbed / Moved / Released)
//   drag_input.h    input adapters: GestureDrag (pan gesture), PointerDrag (pointer + touch 0)
//   drag_family.h   this file: drop rules, the feedback routine, the dealt-item interface
//   slot_dealer.h   SlotDealer: start delay, slot chain, wait per deal, clone into the slot
//   gesture_item.h  GestureItem<N>: what the slot-fed games' gesture handlers share
//   pointer_item.h  PointerItem<N>: what the pointer twins share
//   game/canvas/canvas_drag.h, canvas_dealer.h  the canvas members: pointer drag of
//                   UI elements, slide home in pixels, CanvasSlotDealer; their
//                   own "how to add a canvas game" block is there
//
// How to add a game to the family
// -------------------------------
// Controller (e.g. ManagerMulti): derive from SlotDealer and supply
//   - Dealing(): the wait per deal in seconds and the deal sound (kNoSound for none);
//   - ItemInOrder(): which slot to refill (start it with StartDeal(n)) and the
//     completion test, guarded by CompleteOnce() so a game completes once and
//     only with no picture left in a slot;
//   - optionally DressClone() (what the clone shows and the number it is handed;
//     the default copies the pool picture's sprite and its DropToNr through
//     DealtItem), SlotLeftEmpty() (a deal found the pool used up) and
//     SlotClaimed() (a held deal takes its slot: clear what ItemInOrder clears);
//   - in its Register function RegisterSlotDealer(builder) for "pos1".."pos3",
//     "pos1Anim".."pos3Anim", scalePrefab, dragablePrefab and "setToPos1".."setToPos3".
// Handler (e.g. FingersTouchMulti, SpriteTouchMulti):
//   - derive from GestureItem<N> (a slot-fed game's gesture handler) or
//     PointerItem<N> (a pointer twin), which find the containers, keep the
//     home, take the item's container (`emptyPlace`) from OwnContainer() and
//     slide home; otherwise inherit GestureDrag or PointerDrag, and DealtItem
//     when a controller deals it;
//   - state its feedback as one constant: `static constexpr DropFeedback kFeedback{...}`
//     (sound call and numbers, cheer, head shake, snap, hint bookkeeping and
//     restart time, lock after a correct drop);
//   - state its drop rule: `DropRule::Box(13)`, `DropRule::Box(x, y)` (world
//     units, inclusive) or `DropRule::Distance(r)` (canvas pixels, strict);
//   - return kFeedback from Feedback() and implement JudgeRelease(source): build a
//     DroppedItem (handler, target position, effects, hint slot,
//     enableTransform, locked; the bases' Dropped() builds it), then `rule.Accepts(position,
//     target) ? PlayCorrectDrop(kFeedback, item, steps) : PlayWrongDrop(kFeedback, item)`, where `steps` are
//     the game's rules (sort into the container, tell the controller, anything after the snap)
//     (fingers_touch_pos.cpp is the example). The base is the item's DragItem
//     (game/shared/drag_item.h): its Grabbed plays PlayGrab and takes the grab
//     offset, Moved follows, Released runs JudgeRelease or, cancelled,
//     PlayCancelledDrop; every input reaches the item only through these.
//   The game's rules (which container, what a correct drop shows, what the
//   controller is told) live once per game and are shared by the gesture
//   handler, its pointer twin and the canvas item (see slot_rules.h).
// What a class needs of its scene (services, containers by tag, slots by name,
// authored references) is declared where it registers: RegisterDropNeeds(b,
// kFeedback, containers) for a handler, RegisterSlotDealer for a dealer, plus
// Needs<C>() / NeedsTagged / NeedsNamed / NeedsSet / NeedsTemplateWith for the
// rest; the loader refuses a scene that lacks one, naming file, object, need.
// Numbered fields (`pos1` .. `pos3`, `dropPoint1` .. `dropPoint10`) are arrays,
// entry k-1 for number k, behind the named properties (`Pos2Full()`); register
// them in a loop with the registry's accessor form:
//   using SlotRef = sp::Ref<sp::SceneObject>;
//   for (size_t k = 0; k < 3; ++k)
//       b.Field("pos" + std::to_string(k + 1), [k](T& t) -> SlotRef& { return t.pos[k]; });
#pragma once

#include "game/shared/audio_manager.h"
#include "game/shared/panda.h"
#include "game/shared/xp_bar.h"
#include "game/sorting/drag_common.h"
#include "game/sorting/drag_input.h"
#include "game/sorting/pointer_starter.h"
#include "platform/core/registry.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace game {

/// Where a release counts as a correct drop.
struct DropRule {
    enum class Shape { Box, Distance };
    Shape shape = Shape::Box;
    float toleranceX = 0, toleranceY = 0; // box: per axis in world units; distance: the radius

    /// |dx| <= x, then |dy| <= y, world units, both bounds inclusive.
    static constexpr DropRule Box(float x, float y) { return {Shape::Box, x, y}; }
    static constexpr DropRule Box(float tolerance) { return Box(tolerance, tolerance); }
    /// Straight-line distance strictly below `radius` (canvas pixels).
    static constexpr DropRule Distance(float radius) { return {Shape::Distance, radius, radius}; }

    bool Accepts(sp::Vec3 item, sp::Vec3 target) const {
        return shape == Shape::Box ? BoxDrop(item, target, toleranceX, toleranceY)
                                   : DistanceDrop(item, target, toleranceX);
    }
};

/// One container a draggable judges releases against, and by which rule.
struct DropZone {
    const sp::SceneObject* container = nullptr;
    DropRule rule;
    const sp::SceneObject* item = nullptr; ///< the picture dropped there; null: the reporting object's own
};

/// A draggable (or a board of them) telling the zones it judges releases by,
/// from the same rule its release uses: the headless runner's --dump-at
/// reports them and the scene checker measures them against the pictures.
class ReportsDropZones {
  public:
    virtual ~ReportsDropZones() = default;
    virtual std::vector<DropZone> DropZones() const = 0;
};

/// How the feedback sounds are played: over whatever plays, or as the player's clip.
enum class SoundCall { OneShot, Clip };
inline constexpr int kNoSound = -1;

/// What differs between the handlers' correct- and wrong-drop feedback.
struct DropFeedback {
    SoundCall soundCall = SoundCall::OneShot;
    std::array<int, 2> correctSounds{0, kNoSound}; ///< played in order; kNoSound ends the list
    int wrongSound = 1;
    bool cloneEffects = true;        ///< the handler's `effects` at the drop
    bool cheer = true;               ///< Panda.PlayRandomAnim on a correct drop
    bool headShake = true;           ///< Panda.PlayNo on a wrong drop
    bool snap = true;                ///< the item to (target x, target y, 0) before it goes
    bool hint = true;                ///< PointerStarter told of grabs, drops and the slot
    float hintRestartSeconds = 5.5f; ///< next hint after a correct drop
    float wrongHintSeconds = 1.0f;   ///< next hint after a wrong drop
    bool lockAfterCorrect = false;   ///< pointer twins: `locked` before the item goes
};

/// The item a feedback routine acts on.
struct DroppedItem {
    sp::Component& handler;
    sp::Vec3 target;             ///< the container's world position at the release
    const sp::Template& effects; ///< may be empty
    int hintSlot = 0;            ///< the slot (1 to 3) the hint pointer knows the item by, or 0
    bool& enableTransform;       ///< the slide home
    bool* locked = nullptr;      ///< pointer twins
};

/// A game's rules on a correct drop, run by PlayCorrectDrop at their places.
struct CorrectDropSteps {
    std::function<void()> sortIntoContainer; ///< first: container picture, slot and container flags
    std::function<void()> tellController;    ///< after the effect clone (may be empty)
    std::function<void()> afterSnap;         ///< after the hint restart, before the item goes (may be empty)
};

/// A drag began on the item: the hint pauses, and a slide home stops there,
/// so a picture caught on its way home stays under the finger.
void PlayGrab(const DropFeedback& f, bool& enableTransform);
/// Sort, effects, controller, bar step, cheer, sounds, snap, hint restart, extra step, lock, destroy.
void PlayCorrectDrop(const DropFeedback& f, const DroppedItem& item, const CorrectDropSteps& steps);
/// Hint restart, sound, slide home, head shake.
void PlayWrongDrop(const DropFeedback& f, const DroppedItem& item);
/// A cancelled touch: the hint restarts as after a wrong drop and the item
/// slides home, with no sound and no head shake.
void PlayCancelledDrop(const DropFeedback& f, bool& enableTransform);

/// Tells the hint pointer which item sits in slot `slot` (1 to 3) and where it belongs; none clears.
void TellHintSlot(int slot, sp::SceneObject* item, sp::SceneObject* target);

/// Containers 1 to `containers`, each an object with its tag carrying a DropPoint.
template <class T> void RegisterContainerNeeds(sp::TypeBuilder<T>& b, int containers) {
    for (int n = 1; n <= containers; ++n)
        b.template NeedsTagged<DropPoint>(ContainerTag(n),
                                          "container " + std::to_string(n) + " with a DropPoint");
}

/// Declares, on a handler's type, the services its feedback calls (progress
/// bar and sound table always; panda and hint controller as the constant says)
/// and containers 1 to `containers` by tag, so the loader refuses a scene
/// without them.
template <class T> void RegisterDropNeeds(sp::TypeBuilder<T>& b, const DropFeedback& f, int containers) {
    b.template Needs<XpBar>("the progress bar XpBar")
        .template Needs<AudioManager>("the sound table AudioManager");
    if (f.cheer || f.headShake) b.template Needs<Panda>("the panda Panda");
    if (f.hint) b.template Needs<PointerStarter>("the hint controller PointerStarter");
    RegisterContainerNeeds(b, containers);
}

/// What every dealt item offers its dealer: the container number, handed over
/// in the step of the clone, before the item's own start step reads it.
class DealtItem {
  public:
    virtual ~DealtItem() = default;
    virtual void TakeDropNumber(int dropNumber) = 0;
};

} // namespace game
