/*
 * Keeps named clips as 16-bit samples or compressed bytes and mixes the playing voices into stereo
 * float blocks. Clips go into clips_, StartVoice ties a player to a clip's samples, and MixLocked
 * advances the voices, sums them, limits the sum and drops those that have ended. Voices share
 * ownership of their samples, so replacing or dropping a clip leaves a running voice intact. One
 * mutex guards clips, voices, gains and events; decoding and sample conversion run outside it, so
 * a long decode does not hold up mixing.
 */
#include "platform/audio/mixer.h"

#include "platform/audio/decode.h"
#include "platform/core/data_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace sp {

// Hold divides by this rate, so zero or a negative one becomes 48000.
Mixer::Mixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : 48000),
      log_([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }) {
    // Needed before the first mix: fadeStep_ starts at 0, and with that no envelope would ever
    // rise. At 48000 Hz, 4 ms gives 192 frames and a step of 1/192.
    SetFadeSeconds(0.004f);
}

Mixer::~Mixer() = default;

std::shared_ptr<const Mixer::Samples> Mixer::Hold(const PcmClip& clip, int mixerRate) {
    auto held = std::make_shared<Samples>();
    held->sampleRate = clip.sampleRate > 0 ? clip.sampleRate : mixerRate;
    held->channels = clip.channels == 2 ? 2 : 1;
    // A channel count other than 1 or 2 leaves the clip empty, with length 0, so it plays as
    // nothing. The upper clamp below is one step under full scale because 1.0 would become 32768,
    // which int16_t cannot hold; -1.0 fits as -32768.
    held->data.resize(clip.channels == 2 || clip.channels == 1 ? clip.samples.size() : 0);
    // Full scale is 32768, so quarter and half scale stay exact.
    for (size_t i = 0; i < held->data.size(); ++i)
        held->data[i] =
            int16_t(std::lround(std::clamp(clip.samples[i], -1.0f, 32767.0f / 32768.0f) * 32768.0f));
    // For a 44100 Hz clip of 22050 frames in a 48000 Hz mixer, step is 0.91875 and length is
    // 24000.
    held->step = double(held->sampleRate) / mixerRate;
    held->length = held->sampleRate == mixerRate
                       ? held->frames()
                       : int64_t(std::llround(double(held->frames()) * mixerRate / held->sampleRate));
    return held;
}

void Mixer::AddClip(const std::string& name, const PcmClip& clip, ClipRole role) {
    auto held = Hold(clip, sampleRate_);
    std::lock_guard<std::mutex> lock(mutex_);
    // The null compressed bytes mark a clip that KeepDecoded must never drop, since it could not
    // be decoded again.
    clips_[name] = Clip{std::move(held), role, nullptr, ""};
}

// Nothing is parsed here, so a damaged file shows up only when Decode runs.
void Mixer::AddEncoded(const std::string& name, std::string bytes, const std::string& file, ClipRole role) {
    auto encoded = std::make_shared<const std::string>(std::move(bytes));
    std::lock_guard<std::mutex> lock(mutex_);
    clips_[name] = Clip{nullptr, role, std::move(encoded), file};
}

// Copies the shared pointer under the lock, decodes without it, then lets AdoptDecoded lock again
// to store the result. True also covers an unknown name or a clip already decoded: there was
// nothing to do, and StartVoice reports the unknown name itself.
bool Mixer::Decode(const std::string& name, std::string* error) {
    std::shared_ptr<const std::string> encoded;
    std::string file;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = clips_.find(name);
        if (it == clips_.end() || it->second.pcm || !it->second.encoded) return true;
        encoded = it->second.encoded;
        file = it->second.file;
    }
    PcmClip clip;
    if (!DecodeSound(reinterpret_cast<const uint8_t*>(encoded->data()), encoded->size(), file, &clip, error))
        return false;
    AdoptDecoded(name, encoded, clip);
    return true;
}

void Mixer::AdoptDecoded(const std::string& name, const std::shared_ptr<const std::string>& encoded,
                         const PcmClip& clip) {
    auto held = Hold(clip, sampleRate_);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = clips_.find(name);
    // Compares pointers, not contents: each AddEncoded makes a new string object, so a clip
    // replaced during decoding no longer matches. The null test keeps a null `encoded` from
    // matching a clip added by AddClip.
    if (it != clips_.end() && encoded && it->second.encoded == encoded) it->second.pcm = std::move(held);
}

std::vector<std::string> Mixer::Undecoded(const std::set<std::string>& wanted) const {
    std::vector<std::string> out;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& name : wanted)
        if (auto it = clips_.find(name); it != clips_.end() && it->second.encoded && !it->second.pcm)
            out.push_back(name);
    return out;
}

std::shared_ptr<const std::string> Mixer::EncodedBytes(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.encoded;
}

// Names are collected under the lock and decoded after it is released, because Decode locks the
// same non-recursive mutex.
int Mixer::KeepDecoded(const std::set<std::string>& wanted, std::vector<std::string>* errors) {
    std::vector<std::string> toDecode;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [name, clip] : clips_) {
            if (!clip.encoded) continue;
            if (!wanted.count(name))
                clip.pcm.reset();
            else if (!clip.pcm)
                toDecode.push_back(name);
        }
    }
    int failures = 0;
    for (const std::string& name : toDecode) {
        std::string error;
        if (Decode(name, &error)) continue;
        ++failures;
        if (errors) errors->push_back(error);
    }
    return failures;
}

// Counts what clips_ holds; samples kept alive only by a voice, after KeepDecoded dropped them,
// are not included.
size_t Mixer::decodedBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t bytes = 0;
    for (const auto& [name, clip] : clips_)
        if (clip.pcm) bytes += clip.pcm->data.size() * sizeof(int16_t);
    return bytes;
}

int Mixer::LoadCatalog(const SoundCatalog& catalog, const std::vector<std::string>& searchDirs,
                       std::vector<std::string>* errors) {
    int failures = 0;
    for (const auto& [name, info] : catalog.all()) {
        // The first search folder that holds the file, the file held to that folder.
        std::string path, bytes;
        FileFault fault{true, ""};
        for (const std::string& dir : searchDirs) {
            fault = ReadFileIn(dir, info.source, FileKind::Sound, bytes);
            // Only a missing file sends the search on to the next folder. Any other fault ends it
            // here with `path` set, so the message names the file that failed.
            if (!fault.missing) {
                path = dir.empty() ? info.source : dir + "/" + info.source;
                break;
            }
        }
        PcmClip clip;
        std::string error;
        if (path.empty()) {
            // `path` stayed empty, so no folder had the file. The folders are listed as " in a,
            // b"; comparing addresses picks out the first one even if a name occurs twice.
            error = info.source + ": sound file of clip '" + name + "' not found";
            for (const std::string& dir : searchDirs)
                error += (&dir == &searchDirs.front() ? " in " : ", ") + dir;
        } else if (fault) {
            error = path + ": " + fault.what + " (clip '" + name + "')";
        } else if (info.role == "music") {
            // A tune is long: held compressed, decoded while a scene uses it.
            if (bytes.empty()) {
                error = path + ": cannot read the sound file of clip '" + name + "'";
            } else {
                AddEncoded(name, std::move(bytes), path, ClipRole::Music);
                continue;
            }
        } else if (DecodeSound(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path, &clip,
                               &error)) {
            AddClip(name, clip,
                    info.role == "music" ? ClipRole::Music
                    : info.ducksMusic    ? ClipRole::Ducking
                                         : ClipRole::Effect);
            continue;
        }
        // Reached only by the failing branches; both successful ones leave through `continue`.
        ++failures;
        if (errors) errors->push_back(error);
    }
    return failures;
}

// True as well for a clip held only compressed.
bool Mixer::HasClip(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return clips_.count(name) != 0;
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    master_ = std::max(volume, 0.0f);
}

float Mixer::masterVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return master_;
}

void Mixer::SetFadeSeconds(float seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    // At least one frame, so the division below is defined; zero seconds gives a step of 1, full
    // gain on the first frame.
    fadeFrames_ = std::max(1, int(std::lround(double(seconds) * sampleRate_)));
    fadeStep_ = 1.0f / float(fadeFrames_);
}

// Call with mutex_ held: it reads framesMixed_ and appends to events_.
void Mixer::Record(VoiceEvent::Kind kind, const Voice& v) {
    if (!recording_) return;
    events_.push_back({kind, v.id, v.player, v.clipName, v.oneShot, framesMixed_});
}

// Only marks the voice; MixLocked fades and removes it. The early return keeps a second stop from
// recording a second event.
void Mixer::StopVoice(Voice& v) {
    if (v.stopping) return;
    v.stopping = true;
    Record(VoiceEvent::Stopped, v);
}

void Mixer::StartVoice(const void* player, const std::string& clip, bool oneShot, bool loop, float volume) {
    // Filled under the lock but logged after it is released, so a log function that calls back
    // into the mixer does not deadlock.
    std::string missingLine;
    // A tune no scene load decoded (one named from a template, say): decoded now.
    if (std::string error; !Decode(clip, &error) && log_) log_("mixer: " + error);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Runs before the new voice is added, which would otherwise stop itself. The old clip
        // voice is stopped even when the new clip turns out to be missing.
        if (!oneShot) {
            for (Voice& v : voices_)
                if (v.player == player && !v.oneShot) StopVoice(v);
        }
        Voice voice{nextVoiceId_++,   player,  clip, nullptr,
                    ClipRole::Effect, oneShot, loop, std::max(volume, 0.0f)};
        auto it = clips_.find(clip);
        if (it == clips_.end() || !it->second.pcm) {
            Record(VoiceEvent::Missing, voice);
            // The log gets one line per clip name, while the Missing event above is recorded on
            // each attempt.
            if (reportedMissing_.insert(clip).second)
                missingLine = "mixer: no sound clip '" + clip + "' is loaded; it is not played";
        } else {
            voice.clip = it->second.pcm;
            voice.role = it->second.role;
            Record(VoiceEvent::Started, voice);
            voices_.push_back(std::move(voice));
        }
    }
    if (!missingLine.empty() && log_) log_(missingLine);
}

// `player` is only compared, never dereferenced.
void Mixer::StopVoices(const void* player, bool alsoOneShots) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_)
        if (v.player == player && (!v.oneShot || alsoOneShots)) StopVoice(v);
}

// The voices stay in the list, fading, until later Mix calls remove them.
void Mixer::StopAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_)
        StopVoice(v);
}

void Mixer::Mix(float* stereoOut, int frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    MixLocked(stereoOut, frames);
}

// Call with mutex_ held. A negative frame count is clamped before the cast, which would otherwise
// turn it into a huge size.
void Mixer::MixLocked(float* out, int frames) {
    std::fill(out, out + size_t(std::max(frames, 0)) * 2, 0.0f);
    if (frames <= 0) return;

    // A voice stopped before it was ever heard goes without a sound, so two
    // clip starts in one step leave only the second audible.
    std::erase_if(voices_, [](const Voice& v) { return v.stopping && !v.mixed; });

    // The music's gain for each frame of this block: down while a ducking
    // voice sounds, up again after it.
    bool ducking = false;
    // A stopping voice no longer counts, so the music starts to rise while that voice is still
    // fading out.
    for (const Voice& v : voices_)
        ducking = ducking || (v.role == ClipRole::Ducking && !v.stopping);
    const float duckTarget = ducking ? kDuckGain : 1.0f;
    const float duckStep =
        (1.0f - kDuckGain) / (float(sampleRate_) * (ducking ? kDuckAttackSeconds : kDuckReleaseSeconds));
    duckCurve_.resize(size_t(frames));
    // Worked out once per block because voices are mixed one after another, yet all music needs
    // the same gain at the same frame. duck_ carries over between blocks, and min and max land it
    // exactly on the target. At 48000 Hz the way down is 0.6 over 3840 frames.
    for (float& g : duckCurve_) {
        duck_ = duck_ > duckTarget ? std::max(duckTarget, duck_ - duckStep)
                                   : std::min(duckTarget, duck_ + duckStep);
        g = duck_;
    }

    constexpr float kScale = 1.0f / 32768.0f;
    for (Voice& v : voices_) {
        const Samples& clip = *v.clip;
        const bool music = v.role == ClipRole::Music;
        const int64_t length = clip.length;
        const int16_t* samples = clip.data.data();
        const bool stereo = clip.channels == 2;
        const int64_t lastFrame = clip.frames() - 1;
        const bool sameRate = clip.sampleRate == sampleRate_;
        const size_t channels = size_t(clip.channels);
        // The clip's left and right at mixer frame `at` (right = left for mono):
        // Catmull-Rom through the four nearest clip frames, the ends held.
        const auto frameAt = [&](int64_t at, float& left, float& right) {
            if (sameRate) {
                const size_t first = size_t(at) * channels;
                left = float(samples[first]) * kScale;
                right = stereo ? float(samples[first + 1]) * kScale : left;
                return;
            }
            // Multiplied afresh from the whole frame number, so no rounding error builds up. With
            // step 0.91875, frame 10 lies at 9.1875: base 9, t 0.1875, read from clip frames 8 to
            // 11. The clamp repeats the edge frame where a neighbour falls outside the clip.
            const double position = double(at) * clip.step;
            const int64_t base = int64_t(position);
            const float t = float(position - double(base));
            size_t frame[4];
            for (int k = 0; k < 4; ++k)
                frame[k] = size_t(std::clamp<int64_t>(base - 1 + k, 0, lastFrame)) * channels;
            const auto channel = [&](size_t c) {
                return CatmullRom(float(samples[frame[0] + c]), float(samples[frame[1] + c]),
                                  float(samples[frame[2] + c]), float(samples[frame[3] + c]), t) *
                       kScale;
            };
            left = channel(0);
            right = stereo ? channel(1) : left;
        };
        const float gain = v.volume * master_;
        for (int i = 0; i < frames; ++i) {
            // Tested before any sample is read; the zero-length check keeps an empty looping clip
            // from reading data it does not have.
            if (v.position >= length) {
                if (!v.loop || length == 0) break;
                v.position = 0;
            }
            // Fades from the current envelope, so a voice stopped halfway through its fade-in
            // needs only half the ramp.
            if (v.stopping) {
                v.envelope -= fadeStep_;
                if (v.envelope <= 0) {
                    v.envelope = 0;
                    break;
                }
            } else if (v.envelope < 1) {
                v.envelope = std::min(1.0f, v.envelope + fadeStep_);
            }
            // With a fade step of 1/192, the end fade below is 1 at 192 frames left and 1/192 on
            // the last. Loops skip it, or each pass would dip.
            float g = gain * v.envelope * (music ? duckCurve_[size_t(i)] : 1.0f);
            // A clip that ends by itself fades over its last frames too.
            if (!v.loop) g *= std::min(1.0f, float(length - v.position) * fadeStep_);
            float left, right;
            frameAt(v.position, left, right);
            out[2 * i] += left * g;
            out[2 * i + 1] += right * g;
            ++v.position;
        }
        // From now on a stop fades this voice instead of dropping it unheard.
        v.mixed = true;
    }
    // The limiter: the follower jumps to any peak above the limit level and
    // decays from it, so the gain never lets a sample past the level and
    // comes back without a click.
    const float release = std::exp(-1.0f / (float(sampleRate_) * kLimitReleaseSeconds));
    for (int i = 0; i < frames; ++i) {
        float& left = out[2 * i];
        float& right = out[2 * i + 1];
        // The follower takes in this frame before the gain is computed, so even a sudden peak is
        // held: 1.94 gives a gain of 0.5 and comes out at 0.97. Both channels share the gain,
        // which keeps the stereo balance.
        limitEnvelope_ = std::max({std::abs(left), std::abs(right), limitEnvelope_ * release});
        if (limitEnvelope_ > kLimitLevel) {
            const float g = kLimitLevel / limitEnvelope_;
            left *= g;
            right *= g;
        }
    }
    // Advanced before the loop below, so a Finished event carries the frame at the end of the
    // block, not the exact frame where the clip ended.
    framesMixed_ += frames;

    for (const Voice& v : voices_) {
        if (!v.stopping && !v.loop && v.position >= v.clip->length) Record(VoiceEvent::Finished, v);
    }
    // Must cover the Finished condition above; a voice left in the list would be recorded again in
    // the next block.
    std::erase_if(voices_, [](const Voice& v) {
        return (v.stopping && v.envelope <= 0) || (!v.loop && v.position >= v.clip->length);
    });
}

// Mix overwrites its buffer, so it is given only the newly added tail.
void Mixer::Render(int frames, std::vector<float>& out) {
    const size_t start = out.size();
    out.resize(start + size_t(std::max(frames, 0)) * 2);
    Mix(out.data() + start, frames);
}

// Includes voices still fading out.
int Mixer::voiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return int(voices_.size());
}

int64_t Mixer::framesMixed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return framesMixed_;
}

void Mixer::SetRecording(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    recording_ = on;
    // Events not yet taken are lost when recording is turned off.
    if (!on) events_.clear();
}

std::vector<Mixer::VoiceEvent> Mixer::TakeEvents() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<VoiceEvent> taken;
    taken.swap(events_);
    return taken;
}

} // namespace sp
