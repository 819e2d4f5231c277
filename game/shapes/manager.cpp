/*
 * Runs the shape board from one table of member pointers, whose row index i picks a shape, its
 * outline, its home and its flags. Pointer operations go through the shape's ShapePiece, and its
 * release comes back to the board as Drop or SendBack. A drop close enough to the outline marks
 * the shape placed and tells the conveyor which position is free. Start has to record the homes
 * before any shape is sent back to one.
 */
#include "game/shapes/manager.h"

#include "game/shapes/transform_objects.h"
#include "platform/ui/ui.h"

#include <cmath>
#include <cstring>

namespace game {

namespace {
using ShapeField = sp::Ref<sp::SceneObject> Manager::*;
using HomeField = sp::Vec2 Manager::*;
// Holds pointers to members rather than to objects, so the same constant table serves any Manager
// instance.
struct Member {
    const char* shapeName; // the shape's field; its outline and home fields add Empty and InitalPos
    const char* conveyorName;
    ShapeField shape, outline;
    HomeField home;
};
// The row number is also the index into pieces_, parked_ and placed_, so the order matters. A
// missing row would still compile and leave null names and pointers for RegisterShapes to read.
const Member kMembers[Manager::kShapes] = {
    {"pentagon", "PentagonAnim", &Manager::pentagon, &Manager::pentagonEmpty, &Manager::pentagonInitalPos},
    {"square", "SquareAnim", &Manager::square, &Manager::squareEmpty, &Manager::squareInitalPos},
    {"triangle", "TriangleAnim", &Manager::triangle, &Manager::triangleEmpty, &Manager::triangleInitalPos},
    {"rectangle", "RectangleAnim", &Manager::rectangle, &Manager::rectangleEmpty,
     &Manager::rectangleInitalPos},
    {"heart", "HeartAnim", &Manager::heart, &Manager::heartEmpty, &Manager::heartInitalPos},
    {"oval", "OvalAnim", &Manager::oval, &Manager::ovalEmpty, &Manager::ovalInitalPos},
    {"circle", "CircleAnim", &Manager::circle, &Manager::circleEmpty, &Manager::circleInitalPos},
    {"star", "StarAnim", &Manager::star, &Manager::starEmpty, &Manager::starInitalPos},
    {"hexagon", "HexagonAnim", &Manager::hexagon, &Manager::hexagonEmpty, &Manager::hexagonInitalPos},
};

float Distance(sp::Vec2 a, sp::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

sp::SceneObject* Manager::Shape(int i) const {
    return (this->*kMembers[i].shape).get();
}
sp::SceneObject* Manager::Outline(int i) const {
    return (this->*kMembers[i].outline).get();
}
sp::Vec2& Manager::Home(int i) {
    return this->*kMembers[i].home;
}

// Needs an exact match. Check for -1 before using the result as an index, since the accessors do
// no range check.
int Manager::MemberOfConveyorName(const std::string& name) {
    for (int i = 0; i < kShapes; ++i)
        if (name == kMembers[i].conveyorName) return i;
    return -1;
}

// Records canvas positions, the form SendBack expects until a shape is parked. A shape the scene
// lacks keeps a zero home.
void Manager::Start() {
    for (int i = 0; i < kShapes; ++i)
        if (sp::SceneObject* s = Shape(i)) Home(i) = sp::CanvasPosition(*s);
}

// The array's pieces start with a null board and index 0, so each access fills both in. Reach a
// piece through here, not through pieces_ directly.
ShapePiece& Manager::Piece(int i) {
    ShapePiece& p = pieces_[size_t(i)];
    p.board = this;
    p.i = i;
    return p;
}

// Absent shapes are left out because ShapePiece::Picture dereferences the shape unchecked. The
// pointers lead into pieces_ and live as long as the board.
std::vector<DragItem*> Manager::DragItems() {
    std::vector<DragItem*> out;
    for (int i = 0; i < kShapes; ++i)
        if (Shape(i)) out.push_back(&Piece(i));
    return out;
}

void Manager::Drag(int i) {
    ShapePiece& piece = Piece(i);
    if (!piece.Held()) piece.Grabbed(DragSource::Pointer, CanvasPointer());
    piece.Moved(CanvasPointer());
}

sp::Vec3 ShapePiece::ItemPlace() const {
    return CanvasPlace(Picture());
}

// The image's raycastTarget doubles as the switch for being draggable: Drop turns it off, and a
// shape without an image cannot be grabbed at all.
bool ShapePiece::Grabbable() const {
    const sp::SceneObject* s = board->Shape(i);
    const auto* image = s ? s->GetComponent<sp::UIImage>() : nullptr;
    return !hold_.held && s && !board->Placed(i) && s->activeInHierarchy() && image && image->raycastTarget;
}

void ShapePiece::Moved(sp::Vec3 point) {
    if (sp::SceneObject* s = board->Shape(i)) sp::SetCanvasPosition(*s, {point.x, point.y});
}

void ShapePiece::Released(DragSource, bool cancelled) {
    // The hold ends first, so whatever Drop sets off already finds the piece free.
    hold_.LetGo();
    if (cancelled)
        board->SendBack(i);
    else
        board->Drop(i);
}

sp::SceneObject& ShapePiece::Picture() const {
    return *board->Shape(i);
}

std::vector<const sp::SceneObject*> ShapePiece::DropTargets() const {
    if (const sp::SceneObject* outline = board->Outline(i)) return {outline};
    return {};
}

// Naming the shape in each zone ties the outline to it alone. Outlines of placed shapes are listed
// too; Carry::Containers skips them because they are inactive.
std::vector<DropZone> Manager::DropZones() const {
    std::vector<DropZone> out;
    for (int i = 0; i < kShapes; ++i)
        if (const sp::SceneObject* outline = Outline(i))
            out.push_back({outline, DropRule::Distance(kDropTolerancePixels), Shape(i)});
    return out;
}

void Manager::Drop(int i) {
    sp::SceneObject* s = Shape(i);
    sp::SceneObject* outline = Outline(i);
    if (!s || !outline) return;
    const sp::Vec2 target = sp::CanvasPosition(*outline);
    // With the outline at (600, 400), a shape let go at (690, 510) is about 142 pixels off and
    // snaps on. At (690, 520) it is exactly 150 off and goes back, as the limit itself is outside.
    if (Distance(sp::CanvasPosition(*s), target) < kDropTolerancePixels) {
        sp::SetCanvasPosition(*s, target);
        // Set before the outline goes off, so operations bound to that switch see the shape as
        // placed.
        placed_[size_t(i)] = true;
        outline->SetActive(false);
        if (auto* image = s->GetComponent<sp::UIImage>()) image->raycastTarget = false;
        TransformObjects* conveyor = transformObjectsScript.get();
        if (!conveyor) return;
        // The parent's name tells which position is freed: "POS2" gives 2, and any name but the
        // first two, or no parent, gives 3.
        const std::string position = s->parent() ? s->parent()->name : "";
        conveyor->Freed(position == "POS1" ? 1 : position == "POS2" ? 2 : 3);
        return;
    }
    SendBack(i);
}

// Home holds either local or canvas coordinates, and only parked_ tells which. Change the two
// together.
void Manager::SendBack(int i) {
    sp::SceneObject* s = Shape(i);
    if (!s) return;
    // Parked shapes go back to the centre of their position; one never parked
    // (made draggable by the scene) goes back to where it started.
    if (parked_[size_t(i)])
        sp::SetLocalCanvasPosition(*s, Home(i));
    else
        sp::SetCanvasPosition(*s, Home(i));
}

bool Manager::AutoplayCanvasDrag(sp::Vec2& from, sp::Vec2& to, std::string& piece) const {
    for (int i = 0; i < kShapes; ++i) {
        sp::SceneObject* s = Shape(i);
        sp::SceneObject* outline = Outline(i);
        // Only shapes the conveyor has parked are offered, the first in table order. On false the
        // output arguments stay untouched.
        if (!s || !outline || !parked_[size_t(i)] || placed_[size_t(i)] || !s->activeInHierarchy()) continue;
        auto* image = s->GetComponent<sp::UIImage>();
        if (!image || !image->raycastTarget) continue;
        from = sp::CanvasPosition(*s);
        to = sp::CanvasPosition(*outline);
        piece = s->name;
        return true;
    }
    return false;
}

void OutlineFilled::OnDisable() {
    // If activeSelf is still true, the outline was not itself switched off, as when a parent goes
    // inactive, so nothing runs.
    if (destroyPending() || gameObject().destroyed() || gameObject().activeSelf()) return;
    for (const sp::OpBinding& b : onFilled)
        b.Call();
}

void RegisterShapes(sp::Registry& r) {
    auto board = r.Add<Manager>("Manager");
    // Row 0 gives the fields "pentagon" and "pentagonEmpty" and the operations "DragPentagon" and
    // "DropPentagon". Cutting four characters relies on every conveyorName ending in "Anim".
    for (int i = 0; i < Manager::kShapes; ++i) {
        const Member& m = kMembers[i];
        board.Field(m.shapeName, m.shape);
        board.Field(std::string(m.shapeName) + "Empty", m.outline);
        // "PentagonAnim" names the conveyor's copy; "DragPentagon", "DropPentagon" the operations.
        const std::string shape = std::string(m.conveyorName).substr(0, std::strlen(m.conveyorName) - 4);
        // Captures i by value, because the operation runs after the loop variable is gone.
        board.Op("Drag" + shape, [i](Manager& b) { b.Drag(i); });
        board.Op("Drop" + shape, [i](Manager& b) { b.Release(i); });
    }
    board.Field("transformObjectsScript", &Manager::transformObjectsScript);
    r.Add<TransformObjects>("TransformObjects")
        .Fields({{"confettiWindow", &TransformObjects::confettiWindow},
                 {"shapeObjects", &TransformObjects::shapeObjects},
                 {"anim", &TransformObjects::anim},
                 {"pos1", &TransformObjects::pos1},
                 {"pos2", &TransformObjects::pos2},
                 {"pos3", &TransformObjects::pos3},
                 {"speed", &TransformObjects::speed},
                 {"manager", &TransformObjects::manager}})
        .Ops({{"SendObject", &TransformObjects::SendObject},
              {"SendObject2", &TransformObjects::SendObject2},
              {"SendObject3", &TransformObjects::SendObject3}})
        .Routine("StartGame", &TransformObjects::StartGame)
        .Routine("GameComplete", &TransformObjects::GameComplete);
    r.Add<OutlineFilled>("OutlineFilled").Field("onFilled", &OutlineFilled::onFilled);
}

} // namespace game
