/*
 * Decodes WAV and OGG Vorbis sounds into interleaved float samples and converts them to another
 * sample rate. DecodeSoundFile reads the bytes, DecodeSound picks the decoder from the first four
 * of them, and the decoder checks the headers before it fills the PcmClip. Failures return false
 * and put a message starting with the sound's name into `error`, if one was given. Resample is a
 * separate step that the decoders do not call. The allocation hooks near the top serve stb_vorbis
 * alone and record its memory only while DecodeVorbis has a list in place.
 */
#include "platform/audio/decode.h"

#include "platform/core/data_file.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include <cstdlib>
#include <vector>

// stb_vorbis allocates through these: a damaged header can ask for any size
// (refused past kLargestVorbisAllocation, as a system out of memory would),
// and its error paths leave what they allocated behind, which DecodeVorbis
// frees once the decoder is closed.
namespace {
constexpr size_t kLargestVorbisAllocation = size_t(64) << 20;
// One pointer per thread, so decoders on different threads keep separate lists. While it is null
// the hooks allocate and free without recording.
thread_local std::vector<void*>* vorbisAllocations = nullptr;
} // namespace
static void* VorbisMalloc(size_t bytes) {
    if (bytes > kLargestVorbisAllocation) return nullptr;
    void* p = std::malloc(bytes);
    if (p && vorbisAllocations) vorbisAllocations->push_back(p);
    return p;
}
static void VorbisFree(void* p) {
    // A freed block must leave the list, or DecodeVorbis would free it a second time at the end.
    // Order in the list means nothing, so the last entry fills the gap; the loop must stop there,
    // as pop_back invalidates its end.
    if (p && vorbisAllocations)
        for (auto& a : *vorbisAllocations)
            if (a == p) {
                a = vorbisAllocations->back();
                vorbisAllocations->pop_back();
                break;
            }
    std::free(p);
}

// The implementation of stb_vorbis lives in this file only.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
// The macros cover only the included stb_vorbis code. The standard headers come before them, and
// they are undefined again below, so std::free in DecodeVorbis reaches the real function.
#define malloc(bytes) VorbisMalloc(bytes)
#define free(p) VorbisFree(p)
#include "stb_vorbis.h"
#undef malloc
#undef free
// stb_vorbis leaves short macro names behind.
#undef L
#undef C
#undef R

namespace sp {

namespace {

// Always returns false, so a caller can report and leave in one statement.
bool Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// Builds the value byte by byte in little-endian order, so neither the alignment of `p` nor the
// machine's byte order matters.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

bool DecodeWav(const uint8_t* data, size_t size, const std::string& name, PcmClip* out, std::string* error) {
    // DecodeSound has already matched "RIFF"; the form type sits at byte 8, and the chunks start
    // at byte 12.
    if (size < 12 || std::memcmp(data + 8, "WAVE", 4) != 0) return Fail(error, name + ": not a WAVE file");
    int channels = 0, rate = 0, bits = 0;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    for (size_t at = 12; at + 8 <= size;) {
        const uint8_t* chunk = data + at;
        const size_t chunkSize = ReadU32(chunk + 4);
        // A chunk may claim more bytes than the file has left. Reading is limited to what is
        // there, so a data chunk that was cut short still plays as far as it goes.
        const size_t available = std::min(chunkSize, size - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (available < 16) return Fail(error, name + ": WAV format chunk is too short");
            uint16_t format = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            rate = int(ReadU32(chunk + 12));
            bits = ReadU16(chunk + 22);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
            if (format == 0xFFFE && available >= 40) format = ReadU16(chunk + 8 + 24);
            if (format != 1)
                return Fail(error, name + ": WAV format " + std::to_string(format) + " is not PCM");
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = chunk + 8;
            sampleBytes = available;
        }
        // A chunk of 5 bytes moves on by 8 + 5 + 1 = 14. The claimed size is used here, not the
        // available one, so an oversized chunk simply ends the loop.
        at += 8 + chunkSize + (chunkSize & 1); // chunks are padded to even sizes
    }
    if (!channels) return Fail(error, name + ": WAV file has no format chunk");
    if (!samples) return Fail(error, name + ": WAV file has no data chunk");
    if (bits != 16)
        return Fail(error, name + ": only 16-bit PCM WAV is supported, not " + std::to_string(bits) + "-bit");
    if (channels < 1 || channels > 2)
        return Fail(error, name + ": " + std::to_string(channels) + " channels (mono or stereo expected)");
    if (rate <= 0) return Fail(error, name + ": WAV sample rate is " + std::to_string(rate));

    // Drops a trailing partial frame: 11 bytes of stereo hold 5 whole samples, of which 4, or two
    // frames, are kept.
    const size_t count = sampleBytes / 2 / size_t(channels) * size_t(channels);
    out->sampleRate = rate;
    out->channels = channels;
    out->samples.resize(count);
    // Dividing by 32768 maps -32768 to exactly -1 and 16384 to 0.5; the largest positive sample
    // ends just below 1.
    for (size_t i = 0; i < count; ++i)
        out->samples[i] = float(int16_t(ReadU16(samples + 2 * i))) / 32768.0f;
    return true;
}

// The longest clip decoded whole (a damaged file can promise hours of samples).
constexpr double kLongestClipSeconds = 600;

/// Whether the lengths in the comment header (the second Ogg packet) fit in
/// the file. stb_vorbis sizes its comment tables from them in int arithmetic,
/// so a damaged header could make it write outside what it allocated.
bool VorbisCommentsFit(const uint8_t* data, size_t size) {
    // Collects the second packet from the Ogg pages and then walks its length fields. Returning
    // true does not mean the file is valid, only that no length was found to run past the data;
    // other damage is left to stb_vorbis.
    std::vector<uint8_t> packet;
    int packetIndex = 0;
    for (size_t at = 0; at + 27 <= size && packetIndex < 2;) {
        if (std::memcmp(data + at, "OggS", 4) != 0) return false;
        const size_t segments = data[at + 26];
        if (at + 27 + segments > size) return false;
        size_t body = at + 27 + segments;
        for (size_t i = 0; i < segments && packetIndex < 2; ++i) {
            const size_t lacing = data[at + 27 + i];
            if (body + lacing > size) return false;
            if (packetIndex == 1) packet.insert(packet.end(), data + body, data + body + lacing);
            body += lacing;
            // A segment of 255 bytes means the packet goes on, and a shorter one ends it: sizes
            // 255, 255, 10 make one packet of 520 bytes. Packets may continue on the next page, so
            // packetIndex and `packet` live outside the page loop.
            if (lacing < 255) ++packetIndex;
        }
        // Sums the segment table again because the loop above can stop early, once the second
        // packet is complete.
        size_t next = at + 27 + segments;
        for (size_t i = 0; i < segments; ++i)
            next += data[at + 27 + i];
        at = next;
    }
    if (packetIndex < 2) return true; // truncated: stb_vorbis refuses it on its own
    if (packet.size() < 7 || packet[0] != 3 || std::memcmp(packet.data() + 1, "vorbis", 6) != 0) return true;
    size_t at = 7;
    auto length = [&](uint32_t& out) {
        if (at + 4 > packet.size()) return false;
        out = ReadU32(packet.data() + at);
        at += 4;
        return true;
    };
    uint32_t vendor = 0, comments = 0;
    // `at` never passes packet.size(), so the subtraction cannot wrap around. Comparing with what
    // is left, not adding to `at`, also avoids overflow from a huge length.
    if (!length(vendor) || vendor > packet.size() - at) return false;
    at += vendor;
    // Each comment needs at least its 4-byte length field, which bounds the count before the loop
    // runs.
    if (!length(comments) || comments > (packet.size() - at) / 4) return false;
    for (uint32_t i = 0; i < comments; ++i) {
        uint32_t len = 0;
        if (!length(len) || len > packet.size() - at) return false;
        at += len;
    }
    return true;
}

bool DecodeVorbis(const uint8_t* data, size_t size, const std::string& name, PcmClip* out,
                  std::string* error) {
    int status = 0;
    // stb_vorbis_open_memory takes the size as an int.
    if (size > size_t(INT32_MAX)) return Fail(error, name + ": OGG Vorbis file is too large");
    if (!VorbisCommentsFit(data, size))
        return Fail(error, name + ": OGG Vorbis comment header is damaged (its lengths run past the file)");
    std::vector<void*> allocations;
    // Records allocations for as long as this function runs and frees what is left on every way
    // out. It is declared after `allocations`, so it is destroyed first, while the list still
    // exists. Each return must close the decoder before that happens.
    struct Track {
        std::vector<void*>& list;
        explicit Track(std::vector<void*>& l) : list(l) { vorbisAllocations = &list; }
        ~Track() {
            vorbisAllocations = nullptr;
            for (void* p : list)
                std::free(p);
        }
    } track(allocations);
    stb_vorbis* vorbis = stb_vorbis_open_memory(data, int(size), &status, nullptr);
    if (!vorbis)
        return Fail(error, name + ": not a readable OGG Vorbis file (stb_vorbis error " +
                               std::to_string(status) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.channels > 2) {
        stb_vorbis_close(vorbis);
        return Fail(error,
                    name + ": " + std::to_string(info.channels) + " channels (mono or stereo expected)");
    }
    out->sampleRate = int(info.sample_rate);
    out->channels = info.channels;
    out->samples.clear();
    if (info.sample_rate < 1 || info.sample_rate > 192000) {
        stb_vorbis_close(vorbis);
        return Fail(error, name + ": sample rate " + std::to_string(info.sample_rate) + " Hz");
    }
    // Counted in samples over all channels: stereo at 44100 Hz may hold 600 * 44100 * 2 =
    // 52920000.
    const size_t longest = size_t(kLongestClipSeconds * info.sample_rate) * size_t(info.channels);
    const unsigned totalFrames = stb_vorbis_stream_length_in_samples(vorbis);
    // The stream's stated length is only a hint for reserving memory, capped so that a false one
    // cannot ask for too much. The loop below goes by what is really decoded.
    out->samples.reserve(std::min(longest, size_t(totalFrames) * size_t(info.channels)));
    float buffer[4096];
    for (;;) {
        // The buffer size is given in floats but the result counts frames per channel: 4096 floats
        // hold up to 2048 stereo frames, hence the multiplication when they are appended.
        const int frames =
            stb_vorbis_get_samples_float_interleaved(vorbis, info.channels, buffer, int(std::size(buffer)));
        if (frames <= 0) break;
        out->samples.insert(out->samples.end(), buffer, buffer + frames * info.channels);
        // Tested after each block, so the vector passes the limit by at most one buffer before
        // decoding stops.
        if (out->samples.size() > longest) {
            stb_vorbis_close(vorbis);
            out->samples.clear();
            return Fail(error, name + ": OGG Vorbis clip is longer than " +
                                   std::to_string(int(kLongestClipSeconds)) + " s");
        }
    }
    stb_vorbis_close(vorbis);
    if (out->samples.empty()) return Fail(error, name + ": OGG Vorbis file holds no samples");
    return true;
}

} // namespace

bool DecodeSound(const uint8_t* data, size_t size, const std::string& name, PcmClip* out,
                 std::string* error) {
    if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0) return DecodeWav(data, size, name, out, error);
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return DecodeVorbis(data, size, name, out, error);
    return Fail(error, name + ": neither an OGG Vorbis nor a WAV file");
}

bool DecodeSoundFile(const std::string& path, PcmClip* out, std::string* error) {
    std::string bytes;
    if (FileFault f = ReadFileAt(path, FileKind::Sound, bytes)) return Fail(error, path + ": " + f.what);
    return DecodeSound(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path, out, error);
}

PcmClip Resample(const PcmClip& clip, int sampleRate) {
    // Returns an unchanged copy when the rates already match or when a rate or channel count makes
    // conversion impossible.
    if (clip.sampleRate == sampleRate || clip.sampleRate <= 0 || sampleRate <= 0 || clip.channels <= 0)
        return clip;
    PcmClip out;
    out.sampleRate = sampleRate;
    out.channels = clip.channels;
    const int64_t inFrames = clip.frames();
    const int64_t outFrames = int64_t(std::llround(double(inFrames) * sampleRate / clip.sampleRate));
    out.samples.resize(size_t(outFrames) * size_t(clip.channels));
    // Input frames per output frame: from 24000 to 48000 Hz it is 0.5, so 100 frames become 200
    // and output frame 3 reads at position 1.5.
    const double step = double(clip.sampleRate) / sampleRate;
    const int channels = clip.channels;
    auto sample = [&](int64_t frame, int channel) {
        // The curve reaches one frame before and two after the position, so the first and last
        // frames are repeated at the ends. An empty clip has no output frames and never gets here.
        frame = std::clamp<int64_t>(frame, 0, inFrames - 1);
        return clip.samples[size_t(frame * channels + channel)];
    };
    for (int64_t i = 0; i < outFrames; ++i) {
        const double position = double(i) * step;
        const int64_t base = int64_t(position);
        const float t = float(position - double(base));
        for (int c = 0; c < channels; ++c) {
            // Catmull-Rom through the four nearest input samples.
            const float value =
                CatmullRom(sample(base - 1, c), sample(base, c), sample(base + 1, c), sample(base + 2, c), t);
            out.samples[size_t(i * channels + c)] = value;
        }
    }
    return out;
}

} // namespace sp
