// CanvasItem: what the canvas drag items share, so each item's file holds
// only its container number and what its release does. An item finds its
// containers by tag on creation, takes its home (its pivot in canvas pixels)
// on its start step, slides home a fixed number of pixels a frame after a
// wrong drop (90 unless the item says otherwise: the multi-container game's
// slide 85) until it is home or grabbed again, and tells an autoplayer the drag from its pivot to its
// container's. The step is a whole number of pixels, a template argument the
// web build's compiler takes (it refuses float ones).
#pragma once

#include "game/canvas/canvas_drag.h"
#include "game/sorting/family_item.h"

#include <array>
#include <string>

namespace game {

template <size_t Containers, int SlideStepPixelsPerFrame = 90>
class CanvasItem : public FamilyItem<Containers, DragSpace::Canvas>,
                   public DealtItem,
                   public sp::AutoplayCanvasTarget,
                   public ReportsDropZones {
    using Base = FamilyItem<Containers, DragSpace::Canvas>;

  public:
    using Base::dropPoint, Base::enableTransform, Base::gameObject;
    static constexpr int kContainers = int(Containers);
    static constexpr float kSlideStepPerFrame = float(SlideStepPixelsPerFrame);

    sp::Vec3 initalPos{}; ///< home, canvas pixels

    void Start() override { initalPos = CanvasPlace(*this); }
    void Update() override {
        SlideHomeOnCanvas(gameObject(), initalPos, enableTransform, kSlideStepPerFrame);
    }

    bool AutoplayCanvasDrag(sp::Vec2& from, sp::Vec2& to, std::string& piece) const override {
        return CanvasAutoplayDrag(*this, Container(OwnContainer()), enableTransform, from, to, piece);
    }

    /// Each container with the radius its controller authors for it.
    std::vector<DropZone> DropZones() const override {
        std::vector<DropZone> out;
        for (int k = 1; k <= kContainers; ++k)
            if (const sp::SceneObject* c = Container(k)) out.push_back({c, DropRule::Distance(Radius(k))});
        return out;
    }

  protected:
    /// The distance (canvas pixels) a release must come within of container k.
    virtual float Radius(int k) const = 0;
    /// The item's container number (1 to N; anything else is none).
    virtual int OwnContainer() const = 0;
    /// Container n, or null when n is not one of them.
    sp::SceneObject* Container(int n) const {
        return n >= 1 && size_t(n) <= Containers ? dropPoint[size_t(n - 1)].get() : nullptr;
    }
    /// Is the item strictly closer than `radius` canvas pixels to container k?
    bool InsideRadius(int k, float radius) const {
        const sp::SceneObject* c = Container(k);
        return c && DropRule::Distance(radius).Accepts(CanvasPlace(*this), CanvasPlace(*c));
    }
    /// This item dropped at container k, for the feedback routines.
    DroppedItem Dropped(int k) {
        const sp::SceneObject* c = Container(k);
        return {*this, c ? CanvasPlace(*c) : sp::Vec3{}, kNoEffects, 0, enableTransform};
    }
    /// Judges the release at the item's own container only, by `radius`
    /// canvas pixels: true for a correct drop, which the item then plays with
    /// its game's steps. Otherwise the release is dealt with: an item whose
    /// number is not 1 to N stays where it was let go, with no sound; any
    /// other is the wrong drop (its sound, the slide home).
    bool CorrectRelease(const DropFeedback& f, float radius) {
        const int k = OwnContainer();
        if (k < 1 || k > kContainers) return false;
        if (InsideRadius(k, radius)) return true;
        PlayWrongDrop(f, Dropped(k));
        return false;
    }

  private:
    static inline const sp::Template kNoEffects{};
};

} // namespace game
