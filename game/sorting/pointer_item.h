// PointerItem: what the pointer twins of the drag handlers share
// (SpriteTouchPos, SpriteTouchMulti, SpriteTouchDefault, SpriteTouchMoving),
// so each twin's file holds only its container number, its drop rule and
// feedback and what its release does. A twin finds its containers by tag on
// creation, takes its home, its containers' DropPoints and its own container
// (`emptyPlace`) on its start step, forwards the pointer's press, drag and
// release on its collider to the pointer drag, and slides home 2 world units
// a frame after a wrong drop, until it is home or grabbed again.
#pragma once

#include "game/sorting/family_item.h"

#include <array>
#include <string>

namespace game {

template <size_t Containers>
class PointerItem : public FamilyItem<Containers, DragSpace::World>, public PointerDrag, public DealtItem {
    using Base = FamilyItem<Containers, DragSpace::World>;

  public:
    using Base::dropPoint, Base::enableTransform, Base::transform;
    static constexpr int kContainers = int(Containers);
    static constexpr float kSlideStepPerFrame = 2.0f;

    sp::Ref<sp::SceneObject> emptyPlace;           ///< the item's own container
    sp::Vec3 initalPos{};                          ///< home in the slot or position
    std::string parentName;                        ///< the slot or position, "POS1" ...
    std::array<sp::Ref<DropPoint>, Containers> dp; ///< their DropPoints, taken on start

    void Start() override {
        initalPos = transform().position();
        DropPointsOf(dropPoint, dp);
        SetEmptyPlace();
    }
    void Update() override { SlideHome(transform(), initalPos, enableTransform, kSlideStepPerFrame); }
    void OnMouseDown() override { PointerDown(*this); }
    void OnMouseDrag() override { PointerMoved(*this); }
    void OnMouseUp() override { PointerUp(*this); }

    bool Grabbable() const override { return !locked && Base::Grabbable(); }

  protected:
    /// The item's container number (1 to N; anything else is none).
    virtual int OwnContainer() const = 0;
    /// The item's own container, kept when its number is none of them.
    void SetEmptyPlace() { emptyPlace = Numbered(dropPoint, OwnContainer(), emptyPlace); }
    /// This item dropped at its container, for the feedback routines.
    DroppedItem Dropped(const sp::Template& effects) {
        return {*this,           emptyPlace ? emptyPlace->transform.position() : sp::Vec3{},
                effects,         0,
                enableTransform, &locked};
    }
};

} // namespace game
