// The shape board: nine shapes on a screen-space canvas, each with its empty
// outline, each shape a drag item of the board (canvas pixels, no grab
// offset). The scene data binds each shape's canvas pointer events: every
// movement of a drag calls the shape's Drag operation (its Grabbed at the
// first, then its Moved), the release its Drop (its Released).
// A drag puts the shape's centre on the pointer; a release less than 150
// pixels from the outline's centre places the shape there for good (outline
// switched off, no more pointer hits) and frees the conveyor position it was
// parked at; any other release sends it back to the centre of its position.
//
// Positions are canvas positions (logical pixels of the 1920 x 1080 safe
// area). A shape that the scene makes draggable before the conveyor parks it
// goes back to the place it started at.
#pragma once

#include "game/shared/drag_item.h"
#include "game/sorting/drag_family.h"
#include "platform/core/autoplay.h"
#include "platform/core/engine.h"

#include <array>
#include <string>
#include <vector>

namespace game {

class TransformObjects;

class Manager;

/// Shape i of the board as a drag item: its centre on the point; a release is
/// judged against its outline, a cancelled one sends it back.
class ShapePiece : public DragItem {
  public:
    Manager* board = nullptr;
    int i = 0;

    DragSpace Space() const override { return DragSpace::Canvas; }
    sp::Vec3 ItemPlace() const override;
    bool Grabbable() const override;
    void Grabbed(DragSource source, sp::Vec3 point) override { hold_.Grab(source, point, point); }
    void Moved(sp::Vec3 point) override;
    void Released(DragSource source, bool cancelled) override;
    bool Held() const override { return hold_.held; }
    sp::SceneObject& Picture() const override;
    std::vector<const sp::SceneObject*> DropTargets() const override;

  private:
    DragHold hold_;
};

class Manager : public sp::Component,
                public sp::AutoplayCanvasTarget,
                public ReportsDropZones,
                public HoldsDragItems {
  public:
    static constexpr int kShapes = 9;
    static constexpr float kDropTolerancePixels = 150;

    sp::Ref<sp::SceneObject> pentagon, square, triangle, rectangle, heart, oval, circle, star, hexagon;
    sp::Ref<sp::SceneObject> pentagonEmpty, squareEmpty, triangleEmpty, rectangleEmpty, heartEmpty, ovalEmpty,
        circleEmpty, starEmpty, hexagonEmpty;
    sp::Vec2 pentagonInitalPos{}, squareInitalPos{}, triangleInitalPos{}, rectangleInitalPos{},
        heartInitalPos{}, ovalInitalPos{}, circleInitalPos{}, starInitalPos{}, hexagonInitalPos{};
    sp::Ref<TransformObjects> transformObjectsScript;

    void Start() override;
    /// The operations "DragPentagon" ... (every move of a drag: Grabbed at
    /// the first, then Moved) and "DropPentagon" ... (Released) of shape i.
    void Drag(int i);
    void Release(int i) { Piece(i).Released(DragSource::Pointer, false); }

    /// The family member i (0 to 8, in the order pentagon ... hexagon).
    sp::SceneObject* Shape(int i) const;
    sp::SceneObject* Outline(int i) const;
    sp::Vec2& Home(int i);
    /// The member a thrown copy's name stands for ("PentagonAnim" ...), or -1.
    static int MemberOfConveyorName(const std::string& name);
    /// The conveyor has parked member i at a position: its home is now local to it.
    void Parked(int i) { parked_[size_t(i)] = true; }
    bool Placed(int i) const { return placed_[size_t(i)]; }

    bool AutoplayCanvasDrag(sp::Vec2& from, sp::Vec2& to, std::string& piece) const override;
    /// Each outline, with its shape, within kDropTolerancePixels.
    std::vector<DropZone> DropZones() const override;
    /// The shapes the scene has.
    std::vector<DragItem*> DragItems() override;

    /// Shape i let go where it is: placed on its outline when near enough, else sent back.
    void Drop(int i);
    /// Shape i back to its home.
    void SendBack(int i);

  private:
    ShapePiece& Piece(int i);

    std::array<bool, kShapes> parked_{}, placed_{};
    std::array<ShapePiece, kShapes> pieces_;
};

/// A cue on a shape's outline: when the board switches the outline off because
/// its shape was placed there, the bound operations run (a short placement
/// animation with its sound, in scene data). Switching off by a scene unload
/// or a destruction calls nothing.
class OutlineFilled : public sp::Component {
  public:
    std::vector<sp::OpBinding> onFilled;

    void OnDisable() override;
};

} // namespace game
