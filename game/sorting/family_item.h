// FamilyItem: the drag item every component of the family shares (gesture
// handlers, pointer twins, canvas items): its containers 1 to N found by tag
// on creation, the slide-home flag, and the DragItem calls. A grab pauses the
// hint as its feedback says and stops a slide home (a picture caught on its
// way home stays under the finger); a move puts the picture at the point plus
// the grab offset (world units), or its pivot on the point (canvas pixels, no
// offset, as the canvas pointer always did; a move stops a slide home too);
// a release is judged by the item (JudgeRelease), a cancelled one slides home
// with no sound and no judgement.
#pragma once

#include "game/shared/drag_item.h"
#include "game/sorting/drag_family.h"
#include "platform/ui/ui.h"

#include <array>
#include <vector>

namespace game {

template <size_t Containers, DragSpace S> class FamilyItem : public sp::Component, public DragItem {
  public:
    std::array<sp::Ref<sp::SceneObject>, Containers> dropPoint; ///< containers 1 to N, by tag on creation
    bool enableTransform = false;                               ///< sliding home

    void Awake() override { FindContainers(dropPoint); }

    DragSpace Space() const override { return S; }
    sp::Vec3 ItemPlace() const override {
        if constexpr (S == DragSpace::World)
            return transform().position();
        else
            return CanvasPlace(*this);
    }
    bool Grabbable() const override {
        return !hold_.held && !gameObject().destroyed() && gameObject().activeInHierarchy();
    }
    void Grabbed(DragSource source, sp::Vec3 point) override {
        PlayGrab(Feedback(), enableTransform);
        hold_.Grab(source, ItemPlace(), point);
    }
    void Moved(sp::Vec3 point) override {
        if constexpr (S == DragSpace::World) {
            transform().SetPosition(hold_.Follow(point));
        } else {
            enableTransform = false;
            sp::SetCanvasPosition(gameObject(), {point.x, point.y});
        }
    }
    void Released(DragSource source, bool cancelled) override {
        hold_.LetGo();
        if (cancelled)
            PlayCancelledDrop(Feedback(), enableTransform);
        else
            JudgeRelease(source);
    }
    bool Held() const override { return hold_.held; }
    sp::SceneObject& Picture() const override { return gameObject(); }
    std::vector<const sp::SceneObject*> DropTargets() const override {
        std::vector<const sp::SceneObject*> out;
        for (const auto& c : dropPoint)
            if (c) out.push_back(c.get());
        return out;
    }

  protected:
    /// The item's feedback constant.
    virtual const DropFeedback& Feedback() const = 0;
    /// A release (not cancelled), judged where the item is now.
    virtual void JudgeRelease(DragSource source) = 0;

  private:
    DragHold hold_;
};

} // namespace game
