/*
 * Enables up to three authored animators when the scene starts, passing over empty references, and
 * registers the fields that scene data fills them through.
 */
#include "game/navigation/special_scene6.h"

namespace game {

void SpecialScene6::Start() {
    for (sp::Animator* a : {anim1.get(), anim2.get(), anim3.get()})
        if (a) a->SetEnabled(true);
}

void RegisterSpecialScene6(sp::Registry& r) {
    r.Add<SpecialScene6>("SpecialScene6")
        .Fields({{"anim1", &SpecialScene6::anim1},
                 {"anim2", &SpecialScene6::anim2},
                 {"anim3", &SpecialScene6::anim3}});
}

} // namespace game
