// The menu logic of the start scene.
//
// A tap on a scene tile asks for game scene N through LoadSceneN, which loads
// it 1.7 s later (LoadN as a delayed call), so the tile's animation and sound
// play first. The delayed call belongs to the organizer and goes with it: when
// two are pending, the first to fire loads its scene and the other is dropped.
// A scene that the scene index does not have (yet) is not loaded: one line goes
// to the log, the child stays in the start scene and the buttons are unlocked.
// The game scenes are 1 to 12 and every higher number scenes/index.json lists:
// a 13th game is a line of the index and a tile, no code. LoadScene1 to
// LoadScene12 and Load1 to Load12 are the named entry points scene data calls.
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

    void LoadScene1() { LoadSceneNumber(1); }
    void LoadScene2() { LoadSceneNumber(2); }
    void LoadScene3() { LoadSceneNumber(3); }
    void LoadScene4() { LoadSceneNumber(4); }
    void LoadScene5() { LoadSceneNumber(5); }
    void LoadScene6() { LoadSceneNumber(6); }
    void LoadScene7() { LoadSceneNumber(7); }
    void LoadScene8() { LoadSceneNumber(8); }
    void LoadScene9() { LoadSceneNumber(9); }
    void LoadScene10() { LoadSceneNumber(10); }
    void LoadScene11() { LoadSceneNumber(11); }
    void LoadScene12() { LoadSceneNumber(12); }
    void Load1() { LoadNumber(1); }
    void Load2() { LoadNumber(2); }
    void Load3() { LoadNumber(3); }
    void Load4() { LoadNumber(4); }
    void Load5() { LoadNumber(5); }
    void Load6() { LoadNumber(6); }
    void Load7() { LoadNumber(7); }
    void Load8() { LoadNumber(8); }
    void Load9() { LoadNumber(9); }
    void Load10() { LoadNumber(10); }
    void Load11() { LoadNumber(11); }
    void Load12() { LoadNumber(12); }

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

void RegisterSceneOrganizer(sp::Registry& r);

} // namespace game
