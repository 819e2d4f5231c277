// Carry: tap, then tap. A child who cannot drag taps a picture to pick it up
// and taps the container it belongs in; the picture glides there and its
// drop is judged at the container's centre by the picture's own release,
// exactly as a drag let go there. One carry per engine (a FrameReader the
// game registers), for every game scene alike; switch scanning and keys
// (another input) drive the same calls.
//
//   A tap on a draggable picture holds it: it lifts (the picture's drag
//     scale, drawn over the others) and bobs gently while held. Picking up
//     judges nothing and plays nothing.
//   A tap on a container of the held picture (anywhere its drop zone takes
//     the picture's centre, the same zone a drag is judged by) glides the
//     picture there in kGlideSeconds, following the container if it moves,
//     then releases it: sounds, panda, bar, hint and controller as a release
//     at the container's centre.
//   A tap on the held picture, or on nothing of either kind, puts it back
//     where it was: no sound, no judgement (the picture's quiet cancel).
//   A tap on another picture holds that one instead.
//   A drag always wins: a finger that slips the drag threshold while a
//     picture is held (or gliding) puts it down before any drag sees the move.
//   A tap is a touch that lifts having moved less than the drag threshold.
//
// Held pictures and containers are kept as engine references, never as raw
// pointers: a picture that a deal or the end of its scene destroys is let go
// of without a call (there is nothing left to put down, nothing is judged),
// one switched off is put down (so it is free when it comes back), and a
// glide whose container goes or is switched off puts its picture down. A
// scene change therefore leaves the carry holding nothing.
#pragma once

#include "game/shared/drag_item.h"
#include "platform/core/engine.h"
#include "platform/core/frame_reader.h"

#include <vector>

namespace sp {
class SpriteRenderer;
}

namespace game {

struct DropZone;

class Carry : public sp::FrameReader {
  public:
    /// How long the glide to a tapped container takes.
    static constexpr float kGlideSeconds = 0.25f;

    /// The engine's carry (null when the game's types were not registered before it was made).
    static Carry* Of(sp::Engine& e);

    /// Tap, then tap for touches (a grown-up can switch it off); Hold,
    /// CarryTo and PutDown work either way, for the keys.
    bool enabled = true;

    /// Picks `item` up (lift, held look, its Grabbed at its place); a picture
    /// held before is put down first. False when the item cannot be picked up
    /// now (not grabbable, or a glide is under way).
    bool Hold(DragItem& item);
    bool Hold(DragItem& item, DragSource source);
    /// Glides the held picture to `container`'s centre, then releases it there.
    /// False with nothing held, a glide already under way, or a container the
    /// held picture is not judged against.
    bool CarryTo(const sp::SceneObject& container);
    /// Puts the held picture back where it was, no sound, no judgement.
    void PutDown();
    /// The held picture, or null (also while it glides).
    DragItem* Held() const;
    /// A glide to a container is under way.
    bool Gliding() const;

    /// The pictures that can be picked up now, in hierarchy order.
    std::vector<DragItem*> Pictures() const;
    /// The containers the held picture is judged against (none with nothing held).
    std::vector<const sp::SceneObject*> Containers() const;

    /// A tap at a screen point (logical pixels): hold, carry or put down as above.
    void Tap(sp::Vec2 screen);

    void ReadFrame(sp::Engine& e) override;

  private:
    /// Alive, not destroyed and active in the hierarchy.
    static bool Present(const sp::SceneObject* o);
    /// A container's centre in an item's space.
    static sp::Vec3 CentreOf(const sp::SceneObject& o, DragSpace space);
    /// The held item while its picture and owner live (switched off or not), else null.
    DragItem* Resolve() const;
    /// The held item while it can be moved (live and active), else null.
    DragItem* Live() const;
    std::vector<DropZone> Zones() const;
    DragItem* PictureAt(sp::Vec2 screen) const;
    const sp::SceneObject* ContainerAt(sp::Vec2 screen) const;
    void ReadTouches(sp::Engine& e);
    void Glide();
    void Bob();
    /// Gives the held picture its own size and drawing order back and forgets it.
    void Unlift();
    void Forget();

    /// The held picture, and the component that is its DragItem or holds it.
    sp::Ref<sp::SceneObject> picture_;
    sp::Ref<sp::Component> owner_;
    DragSource source_{};
    DragSpace space_{};
    sp::Vec3 place_{}; ///< where it was picked up, in its space
    sp::Vec3 scale_{}; ///< its local scale before the lift
    sp::Ref<sp::SpriteRenderer> renderer_;
    int sortingOrder_ = 0;
    int heldTicks_ = 0;
    bool gliding_ = false;
    sp::Ref<sp::SceneObject> target_; ///< the container of the glide
    sp::Vec3 from_{};
    int glideTicks_ = 0;
    int finger_ = -1;      ///< the touch that may be a tap
    bool dragged_ = false; ///< it slipped past the drag threshold
};

} // namespace game
