// The drag handlers of the slot game's items.
//
// FingersTouchPos follows a pan gesture: on release an item within 13 world
// units per axis of its own container is sorted (container picture shown,
// slot emptied, a new item dealt, bar step, cheer, sound 0) and destroyed;
// any other release slides it home at 2 units per frame with sound 1 and a
// head shake. SpriteTouchPos is its pointer twin, driven by pointer
// callbacks and touch 0, with the differences noted on the class.
#pragma once

#include "game/shared/drop_point.h"
#include "game/shared/game_event.h"
#include "game/sorting/drag_common.h"
#include "platform/core/autoplay.h"
#include "platform/render/sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

/// Shows the container picture of a sorted item and hands its slot back.
/// Shared by both handlers of the slot game.
void ChangePOScontainer(sp::Component& item, int dropNR, std::string& parentName,
                        const std::vector<sp::Ref<DropPoint>>& dps);

class FingersTouchPos : public sp::Component, public sp::AutoplayTarget {
  public:
    sp::Ref<sp::SceneObject> emptyPlace; // transform
    sp::Ref<sp::SceneObject> dropPoint1, dropPoint2, dropPoint3;
    sp::Ref<DropPoint> dp1, dp2, dp3;
    int dropNR = 0;
    sp::Vec3 initalPos{};
    std::string parentName;
    bool enableTransform = false;
    std::vector<sp::Camera*> cam;
    std::shared_ptr<sp::PanGesture> panGesture;
    sp::Ref<sp::SpriteRenderer> spriteRenderer;
    int startSortOrder = 0;
    bool BringToFront = true;
    float DragScale = 1.1f;
    float panZ = 0;
    sp::Vec3 panOffset{};
    sp::Template effects;
    bool isScene5 = false;
    GameEvent DragStarted, DragUpdated, DragEnded;

    int DropNR() const { return dropNR; }
    void DropNR(int v) { dropNR = v; }
    sp::SceneObject* EmptyPlace() const { return emptyPlace.get(); }
    void EmptyPlace(sp::SceneObject* t) { emptyPlace = t ? t->ref() : sp::Ref<sp::SceneObject>(); }
    sp::PanGesture* PanGesture() const { return panGesture.get(); }

    static constexpr float kDropToleranceWorldUnits = 13.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void SetEmptyPlace();
    bool AutoplayGoal(sp::Vec3& goal) const override;

  private:
    void PanGestureUpdated(sp::PanGesture& g);
    void CorrectDrop();
    void WrongDrop();
};

/// Pointer twin: grabbed by a pointer press (when `usingComputer`) or by touch 0
/// coming down on its collider; tolerance 13 for the pointer and 2.5 for a touch;
/// sounds through PlaySound; no gesture, scale, drawing order or hint pointer.
class SpriteTouchPos : public sp::Component {
  public:
    sp::Ref<sp::SceneObject> emptyPlace;
    sp::Vec3 initalPos{};
    float deltaX = 0, deltaY = 0;
    sp::Vec2 mousePos{};
    bool usingComputer = false;
    sp::Template effects;
    bool locked = false;
    std::string parentName;
    bool enableTransform = false;
    sp::Ref<sp::SceneObject> dropPoint1, dropPoint2, dropPoint3;
    sp::Ref<DropPoint> dp1, dp2, dp3;
    int dropNR = 0;

    int DropNR() const { return dropNR; }
    void DropNR(int v) { dropNR = v; }

    static constexpr float kPointerToleranceWorldUnits = 13.0f;
    static constexpr float kTouchToleranceWorldUnits = 2.5f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    void SetEmptyPlace();

  private:
    bool TouchOnMe(sp::Vec2 screen, sp::Vec3& world) const;
    void Judge(float tolerance);
};

void RegisterFingersTouchPos(sp::Registry& r);

} // namespace game
