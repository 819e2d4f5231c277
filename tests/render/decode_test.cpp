// Decoding WAV and OGG Vorbis clips, and resampling them to the mixer's rate.
#include "platform/audio/decode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace sp {
namespace {

// The cases fill this by position, so the field order matters. Fields left out keep their
// defaults: {1, 5, 16} is still 22050 Hz with a data chunk.
struct WavSpec {
    uint16_t format = 1, channels = 1, bits = 16;
    uint32_t rate = 22050;
    bool dataChunk = true;
    bool extensible = false;
};

// Samples are written as 16-bit values whatever wav.bits says; another bit depth changes the
// header only, which is enough for the cases that must be refused.
std::vector<uint8_t> MakeWav(const WavSpec& wav, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> b;
    // WAV numbers are little-endian: 22050 (0x5622) goes out as 22 56 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
    // Copies exactly four characters and no terminator, hence the trailing space in "fmt ".
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    const uint16_t blockAlign = uint16_t(wav.channels * wav.bits / 8);
    // The RIFF size stays 0, so the files that decode also show that this field is not relied on.
    tag("RIFF"), u32(0), tag("WAVE");
    // The size says 3 and leaves out the pad byte. A reader that skips just 3 bytes lands on the
    // pad and misses the "fmt " tag.
    tag("LIST"), u32(3),
        b.insert(b.end(), {'a', 'b', 'c', 0}); // an odd-sized chunk to skip, with its pad byte
    tag("fmt "), u32(wav.extensible ? 40 : 16);
    // 0xFFFE marks the extensible header, and the real format code then moves into the sub-format
    // below.
    u16(wav.extensible ? 0xFFFE : wav.format), u16(wav.channels), u32(wav.rate), u32(wav.rate * blockAlign),
        u16(blockAlign), u16(wav.bits);
    if (wav.extensible) {
        // 22 is the size of what follows: 2 for valid bits, 4 for the channel mask, 16 for the
        // sub-format, whose first two bytes hold the format code.
        u16(22), u16(wav.bits), u32(0), u16(wav.format);
        for (int i = 0; i < 14; ++i)
            b.push_back(0); // rest of the sub-format GUID
    }
    if (wav.dataChunk) {
        tag("data"), u32(uint32_t(samples.size() * 2));
        for (int16_t s : samples)
            u16(uint16_t(s));
    }
    return b;
}

TEST(DecodeTest, SixteenBitWavFiles) {
    struct Case {
        const char* name;
        WavSpec wav;
        int frames;
    };
    // All cases share four samples, which make four mono frames or two stereo ones.
    const Case cases[] = {
        {"mono", {1, 1, 16, 22050}, 4},
        {"stereo", {1, 2, 16, 44100}, 2},
        {"extensible header", {1, 2, 16, 48000, true, true}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = MakeWav(c.wav, {0, 16384, -32768, 32767});
        PcmClip clip;
        std::string error;
        ASSERT_TRUE(DecodeSound(bytes.data(), bytes.size(), "x.wav", &clip, &error)) << error;
        EXPECT_EQ(clip.sampleRate, int(c.wav.rate));
        EXPECT_EQ(clip.channels, c.wav.channels);
        EXPECT_EQ(clip.frames(), c.frames);
        // Samples are divided by 32768, so -32768 becomes exactly -1 while 32767 stays just below
        // 1.
        EXPECT_EQ(clip.samples, (std::vector<float>{0, 0.5f, -1, 32767 / 32768.0f}));
    }
}

TEST(DecodeTest, UnsupportedOrBrokenFilesAreOneLineNamingTheFile) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* word;
    };
    // The last case starts with the Ogg tag but is passed under a .wav name, so the error shows
    // that the leading bytes pick the decoder, not the extension.
    const Case cases[] = {
        {"8-bit", MakeWav({1, 1, 8}, {1, 2}), "16-bit"},
        {"float", MakeWav({3, 1, 32}, {1, 2}), "not PCM"},
        {"no data", MakeWav({1, 1, 16, 22050, false}, {}), "no data chunk"},
        {"five channels", MakeWav({1, 5, 16}, {1, 2, 3, 4, 5}), "channels"},
        {"neither format", {'I', 'D', '3', 4, 0, 0}, "neither"},
        {"broken vorbis", {'O', 'g', 'g', 'S', 0, 2, 0, 0}, "OGG Vorbis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcmClip clip;
        std::string error;
        EXPECT_FALSE(DecodeSound(c.bytes.data(), c.bytes.size(), "sounds/bad.wav", &clip, &error));
        // Searching backwards from position 0 matches only at the very start of the message.
        EXPECT_EQ(error.rfind("sounds/bad.wav: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.word), std::string::npos) << error;
    }
    PcmClip clip;
    std::string error;
    EXPECT_FALSE(DecodeSoundFile("/nonexistent/boing.ogg", &clip, &error));
    EXPECT_NE(error.find("/nonexistent/boing.ogg"), std::string::npos) << error;
}

/// Frequency from rising zero crossings, in Hz.
double Frequency(const PcmClip& clip) {
    // Samples are indexed by frame, so this works for mono clips only.
    int crossings = 0, first = -1, last = -1;
    for (int64_t i = 1; i < clip.frames(); ++i)
        if (clip.samples[size_t(i - 1)] < 0 && clip.samples[size_t(i)] >= 0) {
            if (first < 0) first = int(i);
            last = int(i);
            ++crossings;
        }
    // N crossings span N - 1 whole periods. With fewer than two there is no period to measure, and
    // 0 also avoids dividing by zero.
    return crossings > 1 ? (crossings - 1) * double(clip.sampleRate) / (last - first) : 0;
}

TEST(DecodeTest, OggVorbisToneDecodesAndResamples) {
    // 0.25 s of a 441 Hz sine at half scale, 22.05 kHz mono (made with sox).
    PcmClip clip;
    std::string error;
    ASSERT_TRUE(DecodeSoundFile(SORTPLAY_RENDER_TEST_DATA "/tone_441hz.ogg", &clip, &error)) << error;
    EXPECT_EQ(clip.sampleRate, 22050);
    EXPECT_EQ(clip.channels, 1);
    EXPECT_NEAR(clip.seconds(), 0.25, 0.001);
    EXPECT_NEAR(Frequency(clip), 441, 1);
    float peak = 0;
    for (float s : clip.samples)
        peak = std::max(peak, std::abs(s));
    // Vorbis is lossy, so the peak gets a wider margin than the pitch.
    EXPECT_NEAR(peak, 0.5, 0.03);

    const PcmClip at48k = Resample(clip, 48000);
    EXPECT_EQ(at48k.sampleRate, 48000);
    EXPECT_NEAR(at48k.seconds(), 0.25, 0.0001);
    EXPECT_NEAR(Frequency(at48k), 441, 1);
}

TEST(DecodeTest, ResamplingKeepsPitchLengthAndShape) {
    for (const int to : {48000, 44100, 16000}) {
        SCOPED_TRACE(to);
        PcmClip sine;
        sine.sampleRate = 22050;
        sine.channels = 2;
        // One second of sound, so the resampled clip must have exactly as many frames as the new
        // rate.
        for (int i = 0; i < 22050; ++i) {
            const float s = 0.8f * float(std::sin(2 * std::numbers::pi * 500 * i / 22050));
            // The second channel is the first one inverted, so swapped or mixed channels show up
            // as a large error.
            sine.samples.push_back(s), sine.samples.push_back(-s);
        }
        const PcmClip out = Resample(sine, to);
        EXPECT_EQ(out.frames(), to);
        float worst = 0;
        for (int64_t i = 4; i + 4 < out.frames();
             ++i) { // the clip's first and last frames have no neighbours
            // The same sine computed directly at the new rate: output frame i lies at i / to
            // seconds.
            const float expected = 0.8f * float(std::sin(2 * std::numbers::pi * 500 * double(i) / to));
            worst = std::max({worst, std::abs(out.samples[size_t(2 * i)] - expected),
                              std::abs(out.samples[size_t(2 * i + 1)] + expected)});
        }
        EXPECT_LT(worst, 0.005f);
    }
}

} // namespace
} // namespace sp
