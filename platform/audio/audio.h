// Sound players and clips.
//
// An AudioSource has one clip voice (Play/Stop replace and stop it) and any
// number of one-shot voices (PlayOneShot) that overlap each other and the
// clip. `isPlaying` follows the clip voice alone, from the clip's length.
// The grown-ups' settings apply as a voice starts: no music voice while the
// music is off, effects and voices scaled by the effects' step.
// What is heard is the backend's business (SDL, Web Audio, a recorder for
// tests); with no backend the player only keeps time.
#pragma once

#include "platform/core/object.h"
#include "platform/core/registry.h"

#include <cstdint>
#include <map>
#include <string>

namespace sp {

struct ClipInfo {
    std::string source; ///< file under assets/
    double seconds = 0; ///< length
    /// "effect", "voice" (the panda's) or "music": voices and the correct-drop
    /// sound duck the music while they sound; levels are set per role.
    std::string role = "effect";
    bool ducksMusic = false; ///< voices always duck; an effect when the catalog says "ducks"
};

class SoundCatalog {
  public:
    /// Reads assets/sounds.json; throws std::runtime_error naming the file on a fault.
    void Load(const std::string& path);
    const ClipInfo* Find(const std::string& name) const;
    void Add(const std::string& name, ClipInfo info) { clips_[name] = std::move(info); }
    const std::map<std::string, ClipInfo>& all() const { return clips_; }

  private:
    std::map<std::string, ClipInfo> clips_;
};

/// What a mixer must offer the sound players. Voice ids are unique per backend.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    /// Starts a voice of `clip` for `player`; `oneShot` voices are not stopped by Play.
    virtual void StartVoice(const void* player, const std::string& clip, bool oneShot, bool loop,
                            float volume) = 0;
    /// Stops the player's clip voice (and its one-shots when `alsoOneShots`).
    virtual void StopVoices(const void* player, bool alsoOneShots) = 0;
};

class AudioSource : public Component {
  public:
    ClipName clip;
    bool playOnAwake = false;
    bool loop = false;
    float volume = 1;

    void Play();
    void Stop();
    void PlayOneShot(const std::string& clipName, float volumeScale = 1);
    /// The music was turned on or off: a music clip that plays stops sounding
    /// (it keeps time) or starts again from its beginning.
    void MusicSettingChanged();
    /// True while the clip voice sounds (one-shots do not count).
    bool isPlaying() const;
    const std::string& clipName() const { return clip.name; }
    void SetClip(const std::string& name) { clip.name = name; }

    void Awake() override;
    void OnDisable() override;

  private:
    int64_t clipEndTick_ = -1; // -1: not playing; INT64_MAX: looping
};

void RegisterAudioTypes(Registry& r);

} // namespace sp
