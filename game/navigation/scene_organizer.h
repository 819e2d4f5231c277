// The menu logic of the start scene.
//
// A tap on a scene tile asks for game scene N through LoadSceneNumber, which
// loads it 1.7 s later (LoadNumber as a delayed call), so the tile's animation
// and sound play first. The delayed call belongs to the organizer and goes with it: when
// two are pending, the first to fire loads its scene and the other is dropped.
// A scene that the scene index does not have (yet) is not loaded: one line goes
// to the log, the child stays in the start scene and the buttons are unlocked.
// The game scenes are 1 to 12 and every higher number scenes/index.json lists:
// a 13th game is a line of the index and a tile, no code. Scene data calls
// them as the operations LoadScene1 to LoadScene12 and Load1 to Load12.
//
// Each time the start scene starts, the organizer unlocks the buttons, puts the
// follow camera on the start scene's camera target (CameraScript.MainCamTarget)
// and, once a game has raised the clouds flag, plays the clouds ("activate").
#pragma once

#include "game/shared/singelton.h"
#include "platform/anim/animator.h"

#include <deque>

namespace game {

class SceneOrganizer : public sp::Component {
  public:
    static SceneOrganizer* MyInstance() { return LookupInstance<SceneOrganizer>(); }

    /// The named entry points LoadScene1.. and Load1.. go up to this game.
    static constexpr int kNamedScenes = 12;
    static constexpr float kLoadDelaySeconds = 1.7f;

    /// The menu buttons' controller, trigger "MoveButtons"; authored, may be empty.
    sp::Ref<sp::Animator> btnsAnim;
    bool buttonPressed = false;

    void Awake() override;
    void Start() override;

    /// Whether `n` is a game scene: 1 to 12, or a higher one the index lists.
    static bool IsGameScene(int n);
    /// Loads game scene `n` 1.7 s from now.
    void LoadSceneNumber(int n);
    /// Loads game scene `n` now.
    void LoadNumber(int n);
    /// Loads the scene asked for longest ago (the delayed half of LoadSceneNumber).
    void LoadRequested();

    void MoveCamera();
    /// Entry points for scene controls; neither changes anything.
    void ButtonPressed() {}
    void ResetCanvas() {}

  private:
    /// A game scene has been asked for; this organizer goes with the load.
    bool sceneRequested_ = false;
    /// Scenes asked for by LoadSceneNumber, oldest first, each loading 1.7 s on.
    std::deque<int> delayed_;
};

} // namespace game
