// The tap handlers: the start scene's buttons and tiles, and the tappable
// objects of the game scenes.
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
// FingersTouchButtons: the arrow button and the start scene's characters.
//   A tap on the arrow (while the buttons are enabled) locks the buttons, sets
//   "MoveDown" on the camera target, "button" on the arrow and plays the
//   arrow's start-scene sound; a tap on a character sets "activate" on it and
//   plays its sound, whatever the lock. An object that is both does both, in
//   that order.
// FingersTouchStartScene: a scene tile. A tap while the buttons are enabled
//   asks the scene organizer for the tile's scene (1 to 12 or a higher game
//   scene the index lists; other numbers load nothing), sets "Activate" on
//   the tile and plays its sound; every tap locks the buttons, so the first
//   tile tapped wins. While the grown-ups' corner locks the tiles (the panda
//   sleeps) a tap does nothing.
//
// `disableButton` belongs to the running engine: false at launch, false
// again each time the start scene starts and after EnableButton, which the
// scene data calls (for example at the end of the camera's move).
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

class FingersTouchButtons : public TapHandler {
  public:
    inline static const sp::EngineFlag disableButton{"FingersTouchButtons.disableButton"};

    sp::Ref<sp::Animator> camTargetAnim;
    sp::Ref<sp::Animator> arrowCharButtonanim;
    bool isCharacter = false;
    int playAudioNr = 0;
    bool isarrowButton = false;

    /// Unlocks the arrow button and the scene tiles.
    void EnableButton();
    /// Plays start-scene sound 0 once, over whatever plays.
    void PlayButtonSound();

  protected:
    void EndAction() override;
};

class FingersTouchStartScene : public TapHandler {
  public:
    sp::Ref<sp::Animator> anim;
    int sceneNumber = 0;
    int playAudioNr = 0;

    void Start() override;

  protected:
    void EndAction() override;
};

} // namespace game
