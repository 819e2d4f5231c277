// The mixer: our own small software mixer behind sp::AudioBackend.
//
// - Clips are decoded at load (decode.h) and held as 16-bit samples at their
//   own rate and channel count (mono where the file is), a fifth of float
//   samples at 48 kHz; a voice resamples to the mixer's rate as it plays
//   (Catmull-Rom, as Resample). Music is held compressed and decoded per
//   scene (KeepDecoded), so memory holds the running scene's tunes, not
//   every tune of the game.
// - Each sound player (keyed by its `player` pointer) has one clip voice and
//   any number of one-shot voices. Starting a clip voice replaces the
//   player's clip voice; one-shots overlap each other and the clip.
// - Voices fade in and out over a few milliseconds, so starts, stops and
//   replacements do not click. A voice stopped before it was ever mixed is
//   dropped without a sound.
// - Music ducks: while a voice of a clip that ducks (the panda's voice, the
//   correct-drop sound) sounds, every music voice glides down to kDuckGain
//   within kDuckAttackSeconds and back up within kDuckReleaseSeconds after.
// - A limiter on the output holds every sample within kLimitLevel of full
//   scale: its gain drops at once where a peak would pass it and recovers
//   smoothly, so many overlapping one-shots never clip.
// - Mix() runs on the audio thread (SDL's callback); StartVoice/StopVoices on
//   the game thread. A mutex guards the voice list: the one place with a thread.
// - Recording (for tests and headless runs): the mixer keeps a list of what
//   started and stopped, and Render() mixes into a buffer instead of a device.
#pragma once

#include "platform/audio/audio.h"
#include "platform/audio/decode.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace sp {

class Mixer : public AudioBackend {
  public:
    using LogFn = std::function<void(const std::string& line)>;

    /// What happened to a voice, in mixer frames (frame = samples per channel mixed so far).
    struct VoiceEvent {
        enum Kind {
            Started,  ///< a voice was started
            Stopped,  ///< stopped by StopVoices or replaced by a new clip voice
            Finished, ///< reached the end of its clip
            Missing,  ///< StartVoice named a clip the mixer does not have
        };
        Kind kind = Started;
        int voiceId = 0;
        const void* player = nullptr;
        std::string clip;
        bool oneShot = false;
        int64_t frame = 0;
    };

    explicit Mixer(int sampleRate = 48000);
    ~Mixer() override;

    int sampleRate() const { return sampleRate_; }

    /// How a clip takes part in ducking.
    enum class ClipRole { Effect, Music, Ducking };

    static constexpr float kDuckGain = 0.4f;           ///< music under a voice (about -8 dB)
    static constexpr float kDuckAttackSeconds = 0.08f; ///< full scale to kDuckGain
    static constexpr float kDuckReleaseSeconds = 0.5f; ///< kDuckGain back to full scale
    static constexpr float kLimitLevel = 0.97f;        ///< no output sample beyond this
    static constexpr float kLimitReleaseSeconds = 0.08f;

    /// Adds (or replaces) a clip under `name`, kept at its own rate as 16-bit samples.
    void AddClip(const std::string& name, const PcmClip& clip, ClipRole role = ClipRole::Effect);
    /// Adds (or replaces) a clip kept compressed (`bytes` of an .ogg or .wav
    /// file) until KeepDecoded or a voice needs it; `file` names it in messages.
    void AddEncoded(const std::string& name, std::string bytes, const std::string& file,
                    ClipRole role = ClipRole::Music);
    /// Decodes every effect of the catalog and reads every music clip's file
    /// (decoded per scene, see KeepDecoded), each file looked up in
    /// `searchDirs` in order. Returns the number that failed, with one line
    /// each in `errors`.
    int LoadCatalog(const SoundCatalog& catalog, const std::vector<std::string>& searchDirs,
                    std::vector<std::string>* errors);
    bool HasClip(const std::string& name) const;
    /// Music is held decoded only while a scene names it: decodes the
    /// compressed clips named in `wanted` and drops the decoded samples of
    /// the others (a voice still playing one keeps its own until it ends).
    /// Returns the number that failed to decode, with one line each in `errors`.
    int KeepDecoded(const std::set<std::string>& wanted, std::vector<std::string>* errors);
    /// The compressed clips named in `wanted` that are not decoded yet (what
    /// KeepDecoded would decode now).
    std::vector<std::string> Undecoded(const std::set<std::string>& wanted) const;
    /// The compressed bytes of clip `name` (null when it has none).
    std::shared_ptr<const std::string> EncodedBytes(const std::string& name) const;
    /// Samples of clip `name` decoded elsewhere (another thread, the browser's
    /// worker) from `encoded` (EncodedBytes), held as KeepDecoded holds them;
    /// ignored when the clip was replaced meanwhile.
    void AdoptDecoded(const std::string& name, const std::shared_ptr<const std::string>& encoded,
                      const PcmClip& clip);
    /// Bytes of decoded samples held now (effects and music).
    size_t decodedBytes() const;

    /// Volume over everything, 0..1 (and above, for tests).
    void SetMasterVolume(float volume);
    float masterVolume() const;
    /// Length of the start and stop ramps in seconds (default 4 ms).
    void SetFadeSeconds(float seconds);

    // AudioBackend
    void StartVoice(const void* player, const std::string& clip, bool oneShot, bool loop,
                    float volume) override;
    void StopVoices(const void* player, bool alsoOneShots) override;
    /// Stops every voice of every player.
    void StopAll();

    /// Mixes the next `frames` frames into `stereoOut` (interleaved left, right),
    /// overwriting it, held within kLimitLevel by the limiter. Safe to call from the audio thread.
    void Mix(float* stereoOut, int frames);
    /// Mixes `frames` frames and appends them to `out` (interleaved stereo).
    void Render(int frames, std::vector<float>& out);

    int voiceCount() const;
    int64_t framesMixed() const;

    /// Keeps VoiceEvents from now on (off by default, so a long run holds none).
    void SetRecording(bool on);
    /// The events since the last call.
    std::vector<VoiceEvent> TakeEvents();
    /// Where warnings go (default: stderr). Set before use.
    void SetLog(LogFn log) { log_ = std::move(log); }

  private:
    /// A clip as held: interleaved 16-bit samples at the clip's own rate.
    struct Samples {
        int sampleRate = 0;
        int channels = 1;
        std::vector<int16_t> data;
        /// Frames at the mixer's rate, as Resample would make them.
        int64_t length = 0;
        /// Clip frames per mixer frame.
        double step = 1;
        int64_t frames() const { return channels ? int64_t(data.size()) / channels : 0; }
    };
    static std::shared_ptr<const Samples> Hold(const PcmClip& clip, int mixerRate);
    struct Voice {
        int id;
        const void* player;
        std::string clipName;
        std::shared_ptr<const Samples> clip;
        ClipRole role;
        bool oneShot, loop;
        float volume;
        int64_t position = 0;  // next frame of the clip
        float envelope = 0;    // fade gain 0..1
        bool stopping = false; // fading out, then removed
        bool mixed = false;    // has been heard at least once
    };

    void Record(VoiceEvent::Kind kind, const Voice& v);
    void StopVoice(Voice& v); // with mutex_ held
    void MixLocked(float* stereoOut, int frames);

    const int sampleRate_;
    mutable std::mutex mutex_;
    struct Clip {
        std::shared_ptr<const Samples> pcm; ///< null while only the compressed bytes are held
        ClipRole role = ClipRole::Effect;
        std::shared_ptr<const std::string> encoded; ///< the file's bytes (music)
        std::string file;
    };
    /// Decodes a compressed clip now if it is not decoded (without the lock
    /// held); false with the reason.
    bool Decode(const std::string& name, std::string* error);
    std::map<std::string, Clip> clips_;
    std::vector<Voice> voices_;
    int nextVoiceId_ = 1;
    int64_t framesMixed_ = 0;
    float master_ = 1;
    float fadeStep_ = 0; // envelope change per frame
    int fadeFrames_ = 1;
    float duck_ = 1;               // music gain now, kDuckGain..1
    float limitEnvelope_ = 0;      // the limiter's peak follower
    std::vector<float> duckCurve_; // music gain per frame of the block being mixed
    bool recording_ = false;
    std::vector<VoiceEvent> events_;
    std::set<std::string> reportedMissing_;
    LogFn log_;
};

} // namespace sp
