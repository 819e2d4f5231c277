// The idle hint: when the child has not touched anything for a while, a
// pointing hand appears at one of the three slots and glides towards the
// container that the slot's item belongs to.
//
// PointerStarter (one per scene, reached through MyInstance) keeps the
// countdown and what the drag handlers tell it: the item and target of each
// slot, whether a drag is in progress, and the restart of the countdown when
// a drag ends (5.5 s after a correct drop, 1 s after a wrong one). When the
// countdown runs out it shows one hand, at a random slot, and only if all
// three slots hold items; either way it waits for the next drag to end. While
// a drag is in progress it removes one hand per frame.
//
// Pointer, the hint hand: spawned by PointerStarter under a slot, it glides
// towards the container of the slot's item, covering each frame the fraction
// t of the way still left (t grows from 0 to about 0.1 over its life, so it
// starts slowly and closes in), and removes itself in the first frame with
// more than 3.05 s (183 ticks) of gliding counted.
#pragma once

#include "game/shared/singelton.h"
#include "platform/core/engine.h"

#include <array>

namespace game {

class Pointer : public sp::Component {
  public:
    sp::SceneObject* From() const { return from.get(); }
    void From(sp::SceneObject* t) { from = t ? t->ref() : sp::Ref<sp::SceneObject>(); }
    sp::SceneObject* To() const { return to.get(); }
    void To(sp::SceneObject* t) { to = t ? t->ref() : sp::Ref<sp::SceneObject>(); }
    bool Run1() const { return run1; }
    void Run1(bool v) { run1 = v; }
    bool Run2() const { return run2; }
    void Run2(bool v) { run2 = v; }
    bool Run3() const { return run3; }
    void Run3(bool v) { run3 = v; }

    float CurrentLerpTime() const { return float(currentLerpTime) / sp::Engine::kTicksPerSecond; }

    void Start() override;
    void Update() override;
    void DestroyNow();

  private:
    float lerpTime = 30.05f;           ///< divisor of the glide fraction; the hand lives lerpTime - 27 s
    int64_t currentLerpTime = 0;       ///< ticks of gliding so far
    sp::Ref<sp::SceneObject> from, to; // transforms
    bool run1 = false, run2 = false, run3 = false;
};

class PointerStarter : public sp::Component {
  public:
    static PointerStarter* MyInstance() { return LookupInstance<PointerStarter>(); }

    std::array<sp::Ref<sp::SceneObject>, 3> pos; ///< "pos1".."pos3": the slots; a hand is cloned under one
    sp::Template pointerPrefab;
    // Each slot's item and its target container: written by the drag handlers
    // only (never scene data), none while the slot is empty.
    sp::Ref<sp::SceneObject> PosChild1, PosChild2, PosChild3;
    sp::Ref<sp::SceneObject> pos1EmpyPlace, pos2EmpyPlace, pos3EmpyPlace; // transforms

    static constexpr float kIdleSeconds = 5.5f;

    bool ScreenTouched() const { return screenTouched; }
    void ScreenTouched(bool v);
    bool ActiveTimer() const { return activeTimer; }
    void ActiveTimer(bool v);
    /// Seconds left before a hint may be shown.
    float TouchCountTime() const { return float(touchCountTime) / sp::Engine::kTicksPerSecond; }
    void TouchCountTime(float v);

    void Update() override;
    /// Tries to show a hint now.
    void CheckPositions();

    int RandNr() const { return randNr; }
    sp::SceneObject* PointerOf(int slot) const;
    /// Slot n's item (PosChildN) and its target (posNEmpyPlace), n from 1 to 3.
    sp::Ref<sp::SceneObject>& PosChild(int n) { return this->*kPosChild[size_t(n - 1)]; }
    sp::Ref<sp::SceneObject>& EmpyPlace(int n) { return this->*kEmpyPlace[size_t(n - 1)]; }

  private:
    using SlotField = sp::Ref<sp::SceneObject> PointerStarter::*;
    static constexpr SlotField kPosChild[3] = {&PointerStarter::PosChild1, &PointerStarter::PosChild2,
                                               &PointerStarter::PosChild3};
    static constexpr SlotField kEmpyPlace[3] = {
        &PointerStarter::pos1EmpyPlace, &PointerStarter::pos2EmpyPlace, &PointerStarter::pos3EmpyPlace};
    bool screenTouched = false;
    std::array<sp::Ref<sp::SceneObject>, 3> pointer; ///< the hand shown at each slot
    int randNr = 0;
    // Counted down in whole ticks like the engine's waits: 5.5 s is 330 ticks, 1 s is 60.
    int64_t touchCountTime = sp::TicksForSeconds(kIdleSeconds);
    bool activeTimer = true;
};

} // namespace game
