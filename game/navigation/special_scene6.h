// Scene 6's farmyard comes alive when the scene starts: three animation
// controllers that the scene data leaves disabled are enabled on start, in
// order, so their animations begin with the scene's start steps and not
// while the scene is being loaded.
#pragma once

#include "platform/anim/animator.h"

namespace game {

class SpecialScene6 : public sp::Component {
  public:
    sp::Ref<sp::Animator> anim1, anim2, anim3;

    void Start() override;
};

void RegisterSpecialScene6(sp::Registry& r);

} // namespace game
