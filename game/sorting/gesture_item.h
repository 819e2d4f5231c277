// GestureItem: what the gesture drag handlers of the slot-fed games share
// (FingersTouchPos, FingersTouchMulti, FingersTouchDefault), so each
// handler's file holds only its container number, its feedback and what its
// release does. A handler finds its containers by tag on creation; on its
// start step it takes its home, its containers' DropPoints and its container
// (`emptyPlace`), and tells the hint pointer which slot it sits in; it slides
// home a fixed number of world units a frame after a wrong drop (2 unless
// the handler says otherwise: the multi-container game's slide 1) until it is
// home or grabbed again (PlayGrab), and tells
// an autoplayer its container while it is idle. The step is a whole number
// of units, a template argument the web build's compiler takes (it refuses
// float ones).
#pragma once

#include "game/sorting/family_item.h"
#include "platform/core/autoplay.h"

#include <array>
#include <string>

namespace game {

template <size_t Containers, int SlideStepUnitsPerFrame = 2>
class GestureItem : public FamilyItem<Containers, DragSpace::World>,
                    public GestureDrag,
                    public DealtItem,
                    public sp::AutoplayTarget,
                    public ReportsDropZones {
    using Base = FamilyItem<Containers, DragSpace::World>;

  public:
    using Base::dropPoint, Base::enableTransform, Base::transform, Base::gameObject;
    static constexpr int kContainers = int(Containers);
    static constexpr float kSlideStepPerFrame = float(SlideStepUnitsPerFrame);

    sp::Ref<sp::SceneObject> emptyPlace;           ///< the item's own container (transform)
    std::array<sp::Ref<DropPoint>, Containers> dp; ///< their DropPoints, taken on start
    sp::Vec3 initalPos{};                          ///< home in the slot
    std::string parentName;                        ///< the slot, "POS1" to "POS3"
    sp::Template effects;                          ///< authored; cloned at a correct drop

    sp::SceneObject* EmptyPlace() const { return emptyPlace.get(); }
    void EmptyPlace(sp::SceneObject* t) { emptyPlace = t ? t->ref() : sp::Ref<sp::SceneObject>(); }

    void OnEnable() override { EnableGesture(*this, *this); }
    void OnDisable() override { DisableGesture(); }
    void Start() override {
        initalPos = transform().position();
        DropPointsOf(dropPoint, dp);
        SetEmptyPlace();
    }
    void Update() override { SlideHome(transform(), initalPos, enableTransform, kSlideStepPerFrame); }

    float DragLookScale() const override { return DragScale; }

    /// The rule a release is judged by, round the item's own container.
    virtual DropRule ReleaseRule() const = 0;
    std::vector<DropZone> DropZones() const override {
        std::vector<DropZone> out;
        for (const auto& c : dropPoint)
            if (c) out.push_back({c.get(), ReleaseRule()});
        return out;
    }

    /// The item's container and slot, the hint pointer told of both.
    void SetEmptyPlace() {
        emptyPlace = Numbered(dropPoint, OwnContainer(), emptyPlace);
        parentName = ParentName(*this);
        if (int slot = PositionNumber(parentName)) TellHintSlot(slot, &gameObject(), emptyPlace.get());
    }

    bool AutoplayGoal(sp::Vec3& goal) const override {
        if (!emptyPlace || !GestureIdle(enableTransform)) return false;
        goal = emptyPlace->transform.position();
        return true;
    }

  protected:
    /// The item's container number (1 to N; anything else is none).
    virtual int OwnContainer() const = 0;
    /// This item dropped at its container, for the feedback routines.
    DroppedItem Dropped() {
        return {*this, emptyPlace ? emptyPlace->transform.position() : sp::Vec3{}, effects,
                PositionNumber(parentName), enableTransform};
    }
};

} // namespace game
