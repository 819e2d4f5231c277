// The progress bar of a game scene: one step per correct drop.
#pragma once

#include "game/shared/singelton.h"

namespace game {

class XpBar : public sp::Component {
  public:
    inline static sp::Ref<XpBar> instance;
    static XpBar* MyInstance() { return LookupInstance(instance); }

    void FillBar();
};

void RegisterXpBar(sp::Registry& r);

} // namespace game
