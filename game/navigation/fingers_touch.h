// Tappable objects in game scenes.
//
// FingersTouch (a tap handler): on each tap, in this order,
//   - `toogle`: switches `toogleObject` on, off, on... (the first tap after a
//     scene load switches it on), then plays sound `playAudioNr` when the game
//     scene's sound player is silent;
//   - `isSetActiveObject`: switches `setActiveObject` on and `setInActiveObject` off;
//   - `anim` set: unless its current state carries the tag "1", sets
//     "Activate" and plays the sound when the player is silent;
//   - `isPanda`: the panda giggles (Panda.PlayTickle).
// SpriteTouch: its pointer twin, for play with a mouse: a press that began on
//   the object's collider and is released runs the toggle, the animation (no tag
//   test) and the giggle, and plays its sound every time, over whatever plays.
#pragma once

#include "game/navigation/tap_handler.h"
#include "platform/anim/animator.h"

namespace game {

class FingersTouch : public TapHandler {
  public:
    sp::Ref<sp::Animator> anim;
    sp::Ref<sp::SceneObject> toogleObject;
    sp::Ref<sp::SceneObject> setActiveObject;
    sp::Ref<sp::SceneObject> setInActiveObject;
    bool toogle = false;
    bool isSetActiveObject = false;
    bool toogleBool = false;
    int playAudioNr = 0;
    bool isPanda = false;

    /// A state with this tag ignores taps for the animation and its sound.
    static constexpr const char* kBusyTag = "1";

  protected:
    void EndAction() override;
};

class SpriteTouch : public sp::Component {
  public:
    sp::Ref<sp::Animator> anim;
    sp::Ref<sp::SceneObject> toogleObject;
    bool toogle = false;
    bool toogleBool = false;
    int playAudioNr = 0;
    bool isPanda = false;

    void OnMouseUp() override;
};

} // namespace game
