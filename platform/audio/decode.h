// Decoding sound files into float samples at load time: OGG Vorbis (through
// stb_vorbis) and 16-bit PCM WAV, mono or stereo, and resampling to the
// mixer's rate. Nothing here streams: a clip lives in memory whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sp {

/// Decoded sound: interleaved float samples in -1..1.
struct PcmClip {
    int sampleRate = 0;
    int channels = 0; ///< 1 or 2
    std::vector<float> samples;
    int64_t frames() const { return channels ? int64_t(samples.size()) / channels : 0; }
    double seconds() const { return sampleRate ? double(frames()) / sampleRate : 0; }
};

/// Decodes an .ogg or .wav file (chosen by content, not name), read as
/// ReadFileAt reads a sound. False with one line in `error` naming the file
/// and what is wrong.
bool DecodeSoundFile(const std::string& path, PcmClip* out, std::string* error);
/// The same on bytes in memory; `name` is used in messages.
bool DecodeSound(const uint8_t* data, size_t size, const std::string& name, PcmClip* out, std::string* error);
/// The clip at another sample rate (cubic interpolation); the same clip when the rate matches.
PcmClip Resample(const PcmClip& clip, int sampleRate);
/// Catmull-Rom through four neighbouring samples, at `t` (0..1) between `p1` and `p2`.
inline float CatmullRom(float p0, float p1, float p2, float p3, float t) {
    return p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
}

} // namespace sp
