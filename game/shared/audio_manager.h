// The sound tables: a clip list and a sound player; callers play by number
// (the clip's index). A number outside the table or an empty entry plays
// nothing. AudioManager is the game scene's table (MyInstance);
// AudioManagerStartScene the start scene's (a Singelton found by Instance).
#pragma once

#include "game/shared/singelton.h"
#include "platform/audio/audio.h"

#include <vector>

namespace game {

/// Plays clips of a table on a player; shared by both tables.
class SoundTable {
  public:
    static void PlaySound(sp::Component& table, const std::vector<sp::ClipName>& sounds,
                          sp::AudioSource* player, int nr);
    static void PlayOneShotSound(sp::Component& table, const std::vector<sp::ClipName>& sounds,
                                 sp::AudioSource* player, int nr);
};

class AudioManager : public sp::Component {
  public:
    static AudioManager* MyInstance() { return LookupInstance<AudioManager>(); }

    std::vector<sp::ClipName> sounds;

    void Awake() override;
    void PlaySound(int nr);
    void PlayOneShotSound(int nr);
    void StopPlaySound();
    sp::AudioSource* Audiosource() const { return audiosource.get(); }

  private:
    sp::Ref<sp::AudioSource> audiosource;
};

class AudioManagerStartScene : public Singelton<AudioManagerStartScene> {
  public:
    std::vector<sp::ClipName> sounds;

    /// Takes the player only: this table is never registered on creation nor made persistent.
    void Awake() override;
    void PlaySound(int nr);
    void PlayOneShotSound(int nr);
    sp::AudioSource* Audiosource() const { return audiosource.get(); }

  private:
    sp::Ref<sp::AudioSource> audiosource;
};

void RegisterAudioManagers(sp::Registry& r);

} // namespace game
