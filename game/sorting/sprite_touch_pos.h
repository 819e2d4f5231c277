// SpriteTouchPos, the slot item's pointer twin: grabbed by a pointer press
// (when `usingComputer`) or by touch 0 coming down on its collider; released
// with a tolerance of 13 world units per axis for the pointer and 2.5 for a
// touch; sounds as the player's clip; no gesture, scale, drawing order or
// hint pointer; `locked` after a correct drop.
#pragma once

#include "game/sorting/slot_rules.h"

#include <string>

namespace game {

class SpriteTouchPos : public sp::Component, public PointerDrag, public DealtItem {
  public:
    sp::Ref<sp::SceneObject> emptyPlace;
    sp::Vec3 initalPos{};
    sp::Template effects;
    std::string parentName;
    bool enableTransform = false;
    SlotContainers dropPoint;
    SlotDropPoints dp;
    int dropNR = 0;

    static constexpr DropRule kPointerDropRule = DropRule::Box(13.0f);
    static constexpr DropRule kTouchDropRule = DropRule::Box(2.5f);
    static constexpr DropFeedback kFeedback{
        .soundCall = SoundCall::Clip, .hint = false, .lockAfterCorrect = true};

    int DropNR() const { return dropNR; }
    void DropNR(int v) { dropNR = v; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnMouseDown() override { PointerDown(*this); }
    void OnMouseDrag() override { PointerMoved(*this); }
    void OnMouseUp() override { PointerUp(*this); }
    void SetEmptyPlace();
    void TakeDropNumber(int dropNumber) override { DropNR(dropNumber); }

  private:
    void DragReleased(DragSource source) override;
};

void RegisterSpriteTouchPos(sp::Registry& r);

} // namespace game
