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

#include <array>
#include <string>

namespace game {

template <size_t Containers, int SlideStepPixelsPerFrame = 90>
class CanvasItem : public sp::Component,
                   public CanvasDrag,
                   public DealtItem,
                   public sp::AutoplayCanvasTarget {
  public:
    static constexpr int kContainers = int(Containers);
    static constexpr float kSlideStepPerFrame = float(SlideStepPixelsPerFrame);

    std::array<sp::Ref<sp::SceneObject>, Containers> dropPoint; ///< containers 1 to N, by tag on creation
    sp::Vec3 initalPos{};                                       ///< home, canvas pixels
    bool enableTransform = false;                               ///< sliding home

    void Awake() override { FindContainers(dropPoint); }
    void Start() override { initalPos = CanvasPlace(*this); }
    void Update() override {
        SlideHomeOnCanvas(gameObject(), initalPos, enableTransform, kSlideStepPerFrame);
    }

    bool AutoplayCanvasDrag(sp::Vec2& from, sp::Vec2& to, std::string& piece) const override {
        return CanvasAutoplayDrag(*this, Container(OwnContainer()), enableTransform, from, to, piece);
    }

  protected:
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
    /// The radius a release is judged by while the game's controller is switched off: none is near enough.
    static constexpr float kNoController = -1;
    bool CorrectRelease(const DropFeedback& f, float radius) {
        const int k = OwnContainer();
        if (k < 1 || k > kContainers) return false;
        if (InsideRadius(k, radius)) return true;
        PlayWrongDrop(f, Dropped(k));
        return false;
    }
    sp::Component& DraggedItem() override { return *this; }
    void StopSliding() override { enableTransform = false; }
    /// A cancel never cheers, so every canvas item cancels alike.
    void DragCancelled() override { PlayCancelledDrop(CanvasFeedback(false), enableTransform); }

  private:
    static inline const sp::Template kNoEffects{};
};

} // namespace game
