// The sound tables: a clip list and a sound player; callers play by number
// (the clip's index). A number outside the table or an empty entry plays
// nothing. AudioManager is the game scene's table (MyInstance);
// AudioManagerStartScene the start scene's (a Singelton found by Instance).
#pragma once

#include "game/shared/singelton.h"
#include "platform/audio/audio.h"

#include <vector>

namespace game {

/// A table of clips and the sound player on its own object; both tables are one.
template <class Base> class SoundTable : public Base {
  public:
    std::vector<sp::ClipName> sounds;

    /// Takes the player only: the start scene's table is never registered on
    /// creation nor made persistent.
    void Awake() override;
    void PlaySound(int nr);
    void PlayOneShotSound(int nr);
    sp::AudioSource* Audiosource() const { return audiosource.get(); }

  protected:
    sp::Ref<sp::AudioSource> audiosource;
};

class AudioManager : public SoundTable<sp::Component> {
  public:
    static AudioManager* MyInstance() { return LookupInstance<AudioManager>(); }

    void StopPlaySound();
};

class AudioManagerStartScene : public SoundTable<Singelton<AudioManagerStartScene>> {};

} // namespace game
