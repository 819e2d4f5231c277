// The drag family: the twelve games' controllers and drag classes built from
// a few shared pieces, so each class is a small declaration of its own
// fields and only its own differences.
//
//   game/shared/drag_item.h  DragItem: the one input shape. Every way of moving
//                   a picture (pan gesture, pointer + touch 0, canvas pointer,
//                   tap then tap, keys) calls Grabbed / Moved / Released on it
//   drag_input.h    the sprite world's inputs: GestureDrag (pan gesture),
//                   PointerDrag (pointer + touch 0); the canvas pointer's ops
//                   are RegisterCanvasDrag (game/canvas/canvas_drag.h)
//   drag_picture.h  DragPicture<kind, controller, input, space, N, slide>: the
//                   one item template every drag class declares itself over
//   kind_rules.h    the four kinds' rules (slot, multi, size, moving), once,
//                   against the controller's Board
//   drag_family.h   this file: drop rules, the feedback routine, the dealt-item interface
//   drag_common.h   mechanics: box / distance tests, slide home, lookups
//   dealer.h        Dealer: the pool, the clone dressed with its picture and
//                   number, the ending; every dealer is its game's Board
//   slot_dealer.h   SlotDealer: start delay, slot chain, wait per deal, clone into the slot
//   roll_out_dealer.h RollOutDealer: every position filled at once, drops counted (moving games)
//   size_dealer.h   SizeDealer: each picture dealt once at each size
//   The dealers serve the sprite world and the canvas alike (DealtPicture).
//
// What a kind is: the rules of one sort of game (which container a picture
// belongs to, what a correct drop does to the slots, containers and
// controller), written once. An input is a way of moving a picture; it owns
// its own bookkeeping and reaches the item only through DragItem. A space is
// the units the item's points are in: world units (sprite games) or canvas
// pixels (UI-element games); the slide home, follow and placement go by it.
//
// How to add a game of an existing kind
// -------------------------------------
// Controller (e.g. ManagerMulti): derive from SlotDealer, or from SlotGame for
// a slot game (DealtPicture::Sprite or CanvasImage for the space), and supply
//   - Dealing(): the start delay and the wait per deal in seconds and the deal
//     sound (kNoSound for none; CanvasDealing() on the canvas);
//   - GameComplete(): the ending, EndGame(waitSeconds) after what is the game's own;
//   - ItemInOrder(): which slot to refill (start it with StartDeal(n)) and the
//     completion test, ending in Complete() (CompleteOnce()) so a game completes
//     once and only with no picture left in a slot (SlotGame has the slot
//     games' own; MultiGameInOrder is the multi-container games' rules);
//   - optionally DressClone() (what the clone shows and the number it is handed;
//     the default copies the pool picture's sprite and its DropToNr through
//     DealtItem), SlotLeftEmpty() (a deal found the pool used up) and
//     SlotClaimed() (a held deal takes its slot: clear what ItemInOrder clears);
//   - ShowSorted, the Board's call for what a container shows for a sorted
//     picture (SlotDealer already frees the slot and deals again: FreeSlot,
//     ItemSorted);
//   - in its Register function (listed in game/register.cpp)
//     RegisterSlotDealer(builder, space) for "pos1".."pos3",
//     "pos1Anim".."pos3Anim", scalePrefab, dragablePrefab, the scene's opening and
//     ending fields, "setToPos1".."setToPos3", ItemInOrder, ReturnToMain and GameComplete.
// A moving game's controller derives from RollOutDealer instead (its Counts,
// MoveOn(); it marks positions placed and counts the drops), a size game's
// from SizeDealer.
// Drag class (e.g. FingersTouchMulti, SpriteTouchMulti, DragableObjectMultiple),
// declared beside the others of its space (sorting_pictures.h,
// game/canvas/canvas_pictures.h):
//   - derive from DragPicture<itself, Kind::Multi, ManagerMulti, GestureDrag or
//     PointerDrag or CanvasPointerDrag, DragSpace::World or Canvas, N
//     containers, slide home per frame>;
//   - derive from DropNRNumber (or DropNrNumber) too: the field `dropNR`
//     (`dropNr`) and its property, the container number the dealer hands over;
//   - pointer twins that always take the pointer: `kAlwaysPointer = true`;
//   - state its feedback as one constant, `static constexpr DropFeedback
//     kFeedback{...}` (sound call and numbers, cheer, head shake, snap, hint
//     bookkeeping and restart time, lock after a correct drop; canvas items
//     CanvasFeedback(cheer));
//   - in the world, state its drop rule as `static constexpr DropRule
//     kDropRule = DropRule::Box(13)` or `Box(x, y)` (world units, inclusive),
//     or override ReleaseRule(source) for one read from the controller or
//     depending on the input; canvas items take `DropRule::Distance(r)`
//     (canvas pixels, strict) with r from the controller's RadiusOf(k);
//   - optionally ExtraSteps (what a correct drop does besides its kind's
//     rules, FingersTouchPos) and, for the moving kind, `kMarks`;
//   - register with RegisterPicture<T>(r, name, need) and its own fields
//     (RegisterSortingPictures, RegisterCanvasGames).
// How to add a kind
// -----------------
// Add it to Kind and give KindSteps its correct-drop steps (kind_rules.cpp):
// the sort into the container, what the controller is told, anything after
// the snap, each asking the Board only. Add to Board what no kind asks yet,
// with a do-nothing default, and override it in the kind's dealer or controllers.
// What a class needs of its scene (services, containers by tag, slots by name,
// authored references) is declared where it registers: RegisterDropNeeds(b,
// kFeedback, containers) for a drag class (RegisterPicture calls it), RegisterSlotDealer for a dealer, plus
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
