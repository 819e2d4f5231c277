// The panda character.
//
// Panda, the game-scene panda (reached through MyInstance): cheers with one of
// `animations` randomly drawn animations after a correct drop ("happy1" to
// "happy9"; a draw above 9 cheers with nothing), shakes its head after a wrong
// drop ("PandaNO"), giggles when tapped ("Tickle") and jumps when a game is
// complete ("PandaGameCompleteJump", tagged "Finished" so that no cheer
// starts while it plays). Its voice comes only from PlayHappySound and
// PlayOtherSound, which its animations call through animation events; each
// cuts the clip still sounding, so the panda never speaks twice at once.
//
// PandaStartScene, the start-scene panda: waves ("Wave") 0.5 s after the
// scene starts and then after pauses of 6 s and 9 s in turn.
#pragma once

#include "game/shared/singelton.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"

#include <vector>

namespace game {

class Panda : public sp::Component {
  public:
    static Panda* MyInstance() { return LookupInstance<Panda>(); }

    int animations = 0; ///< how many cheer animations to draw from
    sp::Ref<sp::Animator> animator;
    std::vector<sp::ClipName> happysounds;
    std::vector<sp::ClipName> othersounds;
    sp::Ref<sp::AudioSource> audioS;

    /// Trigger names a cheer may set, "happy1" to "happy9".
    static constexpr int kCheerTriggers = 9;
    /// State tag that blocks new cheers while it plays.
    static constexpr const char* kFinishedTag = "Finished";

    void Start() override;
    void PlayRandomAnim();
    void PlayNo();
    void PlayTickle();
    void PlayCompleteGame();
    void PlayHappySound(int nr);
    void PlayOtherSound(int nr);

  private:
    void Speak(const std::vector<sp::ClipName>& clips, int nr, const char* call);
    void StopVoice();
};

class PandaStartScene : public sp::Component {
  public:
    sp::Ref<sp::Animator> animator;

    static constexpr float kFirstWaveSeconds = 0.5f;
    static constexpr float kShortPauseSeconds = 6.0f;
    static constexpr float kLongPauseSeconds = 9.0f;

    void Start() override;
    sp::Routine StartWaving(float time);
    sp::Routine StartWavingAgain(float time);

  private:
    void Wave();
};

} // namespace game
