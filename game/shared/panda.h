// The panda character of a game scene: cheers, head shakes, giggles and the
// completion jump, reached through MyInstance.
#pragma once

#include "game/shared/singelton.h"

namespace game {

class Panda : public sp::Component {
  public:
    inline static sp::Ref<Panda> instance;
    static Panda* MyInstance() { return LookupInstance(instance); }

    void PlayRandomAnim();
    void PlayNo();
    void PlayTickle();
    void PlayCompleteGame();
};

void RegisterPanda(sp::Registry& r);

} // namespace game
