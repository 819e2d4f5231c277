// The start scene's tap handlers.
//
// FingersTouchButtons: the arrow button and the start scene's characters.
//   A tap on the arrow (while the buttons are enabled) locks the buttons, sets
//   "MoveDown" on the camera target, "button" on the arrow and plays the
//   arrow's start-scene sound; a tap on a character sets "activate" on it and
//   plays its sound, whatever the lock. An object that is both does both, in
//   that order.
// FingersTouchStartScene: a scene tile. A tap while the buttons are enabled
//   asks the scene organizer for the tile's scene (1 to 12 or a higher game
//   scene the index lists; other numbers load nothing), sets "Activate" on the tile and plays its sound;
//   every tap locks the buttons, so the first tile tapped wins. While the grown-ups' corner locks the tiles
//   (the panda sleeps) a tap does nothing.
//
// `disableButton` belongs to the running engine: false at launch, false
// again each time the start scene starts and after EnableButton, which the
// scene data calls (for example at the end of the camera's move).
#pragma once

#include "game/navigation/tap_handler.h"
#include "platform/anim/animator.h"

namespace game {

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
