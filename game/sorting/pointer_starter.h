// The idle hint controller: knows which slots hold items and where each
// item belongs, and when the child last touched the screen.
#pragma once

#include "game/shared/singelton.h"

namespace game {

class PointerStarter : public sp::Component {
  public:
    inline static sp::Ref<PointerStarter> instance;
    static PointerStarter* MyInstance() { return LookupInstance(instance); }

    sp::Ref<sp::SceneObject> PosChild1, PosChild2, PosChild3;
    sp::Ref<sp::SceneObject> pos1EmpyPlace, pos2EmpyPlace, pos3EmpyPlace; // transforms

    bool ScreenTouched() const { return screenTouched; }
    void ScreenTouched(bool v);
    bool ActiveTimer() const { return activeTimer; }
    void ActiveTimer(bool v);
    float TouchCountTime() const { return touchCountTime; }
    void TouchCountTime(float v);

  private:
    bool screenTouched = false;
    bool activeTimer = false;
    float touchCountTime = 0;
};

void RegisterPointerStarter(sp::Registry& r);

} // namespace game
