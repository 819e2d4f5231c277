// The mixer, heard through its recording mode: what a player's clip voice and
// one-shot voices sound like together, compared with voices mixed alone.
#include "platform/audio/mixer.h"
#include "platform/core/library.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>

namespace sp::test {
namespace {

constexpr int kRate = 48000;
constexpr int kFade = 192; // 4 ms at 48 kHz

PcmClip Tone(float hz, float amplitude, double seconds, int channels = 1) {
    PcmClip c;
    c.sampleRate = kRate;
    c.channels = channels;
    const int frames = int(seconds * kRate);
    for (int i = 0; i < frames; ++i) {
        const float s = amplitude * float(std::sin(2 * std::numbers::pi * hz * i / kRate));
        for (int ch = 0; ch < channels; ++ch)
            c.samples.push_back(ch == 0 ? s : -s);
    }
    return c;
}

PcmClip Constant(float value, double seconds) {
    PcmClip c;
    c.sampleRate = kRate;
    c.channels = 1;
    c.samples.assign(size_t(seconds * kRate), value);
    return c;
}

// Sound players are told apart by address only.
char playerA, playerB;
const void* const player = &playerA;
const void* const otherPlayer = &playerB;

std::unique_ptr<Mixer> MakeMixer() {
    auto m = std::make_unique<Mixer>(kRate);
    m->AddClip("music", Tone(220, 0.3f, 1.0));
    m->AddClip("chime", Tone(880, 0.2f, 0.5, 2));
    m->AddClip("pop", Tone(1320, 0.25f, 0.25));
    m->AddClip("dc", Constant(0.5f, 0.5));
    m->AddClip("dc2", Constant(-0.5f, 0.5));
    m->SetRecording(true);
    m->SetLog([](const std::string&) {});
    return m;
}

/// One voice alone: silent for `startFrame` frames, then the clip, `frames` frames in all.
std::vector<float> Alone(const std::string& clip, bool oneShot, int startFrame, int frames, int stopAt = -1) {
    auto m = MakeMixer();
    std::vector<float> out;
    m->Render(startFrame, out);
    m->StartVoice(player, clip, oneShot, false, 1);
    if (stopAt < 0) {
        m->Render(frames - startFrame, out);
    } else {
        m->Render(stopAt - startFrame, out);
        m->StopVoices(player, true);
        m->Render(frames - stopAt, out);
    }
    return out;
}

std::vector<float> Sum(std::vector<float> a, const std::vector<float>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        a[i] += b[i];
    return a;
}

::testing::AssertionResult SameSound(const std::vector<float>& actual, const std::vector<float>& expected) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " samples, expected " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i)
        if (std::abs(actual[i] - expected[i]) > 1e-5f)
            return ::testing::AssertionFailure() << "sample " << i << " (frame " << i / 2
                                                 << "): " << actual[i] << ", expected " << expected[i];
    return ::testing::AssertionSuccess();
}

float Loudest(const std::vector<float>& s, size_t from = 0) {
    float peak = 0;
    for (size_t i = from; i < s.size(); ++i)
        peak = std::max(peak, std::abs(s[i]));
    return peak;
}

TEST(MixerTest, TwoClipStartsInOneStepLeaveOnlyTheSecondAudible) {
    auto m = MakeMixer();
    std::vector<float> out;
    m->StartVoice(player, "music", false, false, 1);
    m->StartVoice(player, "chime", false, false, 1);
    m->Render(4800, out);
    EXPECT_TRUE(SameSound(out, Alone("chime", false, 0, 4800)));

    const auto events = m->TakeEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Mixer::VoiceEvent::Started);
    EXPECT_EQ(events[0].clip, "music");
    EXPECT_EQ(events[1].kind, Mixer::VoiceEvent::Stopped);
    EXPECT_EQ(events[1].clip, "music");
    EXPECT_EQ(events[2].kind, Mixer::VoiceEvent::Started);
    EXPECT_EQ(events[2].clip, "chime");
    EXPECT_FALSE(events[2].oneShot);
}

TEST(MixerTest, AClipStartFadesOutTheClipThatWasPlaying) {
    auto m = MakeMixer();
    std::vector<float> out;
    m->StartVoice(player, "music", false, false, 1);
    m->Render(1000, out);
    m->StartVoice(player, "pop", false, false, 1);
    m->StartVoice(player, "chime", false, false, 1);
    m->Render(3800, out);
    // The music fades out as if stopped, the pop is never heard, the chime plays.
    EXPECT_TRUE(SameSound(out, Sum(Alone("music", false, 0, 4800, 1000), Alone("chime", false, 1000, 4800))));
}

TEST(MixerTest, OneShotsOverlapEachOtherAndLeaveTheClipAsItWas) {
    auto m = MakeMixer();
    std::vector<float> out;
    m->StartVoice(player, "music", false, false, 1);
    m->Render(1000, out);
    m->StartVoice(player, "chime", true, false, 1);
    m->StartVoice(player, "chime", true, false, 1);
    m->StartVoice(player, "pop", true, false, 1);
    m->Render(7000, out);
    const std::vector<float> chime = Alone("chime", true, 1000, 8000);
    EXPECT_TRUE(SameSound(
        out, Sum(Sum(Sum(Alone("music", false, 0, 8000), chime), chime), Alone("pop", true, 1000, 8000))));
    EXPECT_EQ(m->voiceCount(), 4);
}

TEST(MixerTest, StoppingStopsTheClipVoiceAndTheOneShotsWhenAsked) {
    struct Case {
        const char* name;
        bool alsoOneShots;
        bool oneShotGoesOn;
    };
    const Case cases[] = {{"clip voice only", false, true}, {"clip voice and one-shots", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = MakeMixer();
        std::vector<float> out;
        m->StartVoice(player, "music", false, true, 1);
        m->StartVoice(player, "chime", true, false, 1);
        m->StartVoice(otherPlayer, "pop", false, false, 1); // another player is not touched
        m->Render(2000, out);
        m->StopVoices(player, c.alsoOneShots);
        m->Render(6000, out);

        // After the fade only what was not stopped is heard.
        std::vector<float> expected = Alone("pop", false, 0, 8000);
        if (c.oneShotGoesOn) expected = Sum(expected, Alone("chime", true, 0, 8000));
        const size_t afterFade = size_t(2000 + kFade) * 2;
        EXPECT_TRUE(SameSound(std::vector<float>(out.begin() + afterFade, out.end()),
                              std::vector<float>(expected.begin() + afterFade, expected.end())));
        EXPECT_EQ(m->voiceCount(), c.oneShotGoesOn ? 2 : 1);

        int stopped = 0;
        for (const auto& e : m->TakeEvents())
            if (e.kind == Mixer::VoiceEvent::Stopped) {
                ++stopped;
                EXPECT_EQ(e.player, player);
                EXPECT_EQ(e.frame, 2000);
            }
        EXPECT_EQ(stopped, c.alsoOneShots ? 2 : 1);
    }
}

TEST(MixerTest, StartsStopsAndEndsRampInsteadOfClicking) {
    // A constant signal makes any jump visible: the ramps move at most one fade
    // step per frame (two where one voice fades out while another fades in).
    struct Case {
        const char* name;
        bool replace, stop;
    };
    const Case cases[] = {
        {"start and natural end", false, false}, {"stop", false, true}, {"replace", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = MakeMixer();
        std::vector<float> out;
        m->StartVoice(player, "dc", false, false, 1);
        m->Render(10000, out);
        if (c.replace) m->StartVoice(player, "dc2", false, false, 1);
        if (c.stop) m->StopVoices(player, false);
        m->Render(30000, out);
        float jump = std::abs(out[0]);
        for (size_t i = 2; i < out.size(); ++i)
            jump = std::max(jump, std::abs(out[i] - out[i - 2]));
        EXPECT_LE(jump, 1.0f / kFade + 1e-6f);
        EXPECT_EQ(out.back(), 0.0f);
        EXPECT_EQ(m->voiceCount(), 0);
    }
}

TEST(MixerTest, ClipsHeldAtTheirOwnRateSoundAsIfResampledFirst) {
    // Mono and stereo tones at 22.05 and 44.1 kHz: a voice resamples as it
    // plays, so its output is the resampled clip (16-bit steps apart), and it
    // lasts as many mixer frames.
    struct Case {
        int rate, channels;
    };
    for (const Case c : {Case{22050, 1}, Case{22050, 2}, Case{44100, 1}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
        PcmClip clip;
        clip.sampleRate = c.rate;
        clip.channels = c.channels;
        for (int i = 0; i < c.rate / 4; ++i)
            for (int ch = 0; ch < c.channels; ++ch)
                clip.samples.push_back((ch ? -0.4f : 0.4f) *
                                       float(std::sin(2 * std::numbers::pi * 440 * i / c.rate)));
        const PcmClip expected = Resample(clip, kRate);
        Mixer m(kRate);
        m.SetRecording(true);
        m.AddClip("tone", clip);
        EXPECT_EQ(m.decodedBytes(), clip.samples.size() * sizeof(int16_t));
        std::vector<float> out;
        m.StartVoice(player, "tone", true, false, 1);
        m.Render(int(expected.frames()) + 100, out);
        // Away from the start and end ramps, frame by frame.
        for (int64_t f = kFade; f + kFade < expected.frames(); ++f) {
            const float left = expected.samples[size_t(f * c.channels)];
            const float right = c.channels == 2 ? expected.samples[size_t(f * 2 + 1)] : left;
            ASSERT_NEAR(out[size_t(f) * 2], left, 2.0f / 32768) << "frame " << f;
            ASSERT_NEAR(out[size_t(f) * 2 + 1], right, 2.0f / 32768) << "frame " << f;
        }
        EXPECT_EQ(out[size_t(expected.frames()) * 2], 0.0f);
        EXPECT_EQ(m.voiceCount(), 0);
    }
}

TEST(MixerTest, LoopingVoicesRepeatAndOthersReportTheirEnd) {
    auto m = MakeMixer();
    PcmClip ramp;
    ramp.sampleRate = kRate;
    ramp.channels = 1;
    for (int i = 0; i < 1000; ++i)
        ramp.samples.push_back(float(i) / 1000);
    m->AddClip("ramp", ramp);
    std::vector<float> out;
    m->StartVoice(player, "ramp", false, true, 1);
    m->StartVoice(otherPlayer, "pop", false, false, 1);
    m->Render(48000, out);
    for (int frame = 13000; frame < 48000;
         frame += 777) // after the pop EXPECT_FLOAT_EQ(out[size_t(frame) * 2], float(frame % 1000) / 1000);
        EXPECT_EQ(m->voiceCount(), 1);
    std::vector<std::string> finished;
    for (const auto& e : m->TakeEvents())
        if (e.kind == Mixer::VoiceEvent::Finished) finished.push_back(e.clip);
    EXPECT_EQ(finished, std::vector<std::string>{"pop"});
}

TEST(MixerTest, MasterAndVoiceVolumesScaleTheMix) {
    auto m = MakeMixer();
    m->SetMasterVolume(0.5f);
    std::vector<float> out;
    m->StartVoice(player, "music", false, false, 0.5f);
    m->Render(4800, out);
    std::vector<float> expected = Alone("music", false, 0, 4800);
    for (float& s : expected)
        s *= 0.25f;
    EXPECT_TRUE(SameSound(out, expected));
}

TEST(MixerTest, UnknownClipIsLoggedOnceAndStillReplacesTheClipVoice) {
    auto m = MakeMixer();
    std::vector<std::string> log;
    m->SetLog([&](const std::string& line) { log.push_back(line); });
    std::vector<float> out;
    m->StartVoice(player, "music", false, false, 1);
    m->Render(1000, out);
    m->StartVoice(player, "no-such-clip", false, false, 1);
    m->StartVoice(player, "no-such-clip", true, false, 1);
    m->Render(1000, out);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("'no-such-clip'"), std::string::npos);
    EXPECT_EQ(m->voiceCount(), 0);
    EXPECT_EQ(Loudest(out, size_t(1000 + kFade) * 2), 0.0f);
}

TEST(MixerTest, CatalogClipsAreDecodedFromTheFirstFolderThatHasThem) {
    // A 16-bit mono WAV at 24 kHz, 0.1 s of a constant quarter scale.
    const std::string dir = ScratchDir() + "/sounds";
    std::filesystem::create_directories(dir);
    {
        const int frames = 2400;
        const uint32_t dataBytes = frames * 2;
        std::ofstream wav(dir + "/quarter.wav", std::ios::binary);
        auto u32 = [&](uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
        wav.write("RIFF", 4);
        u32(36 + dataBytes);
        wav.write("WAVEfmt ", 8);
        u32(16), u16(1), u16(1), u32(24000), u32(48000), u16(2), u16(16); // PCM, mono, 24 kHz, 16-bit
        wav.write("data", 4);
        u32(dataBytes);
        for (int i = 0; i < frames; ++i)
            u16(uint16_t(8192));
    }
    SoundCatalog catalog;
    catalog.Add("quarter", {"quarter.wav", 0.1});
    catalog.Add("gone", {"gone.ogg", 1});
    Mixer m(kRate);
    std::vector<std::string> errors;
    EXPECT_EQ(m.LoadCatalog(catalog, {ScratchDir() + "/nowhere", dir}, &errors), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("gone.ogg"), std::string::npos) << errors[0];
    ASSERT_TRUE(m.HasClip("quarter"));

    std::vector<float> out;
    m.StartVoice(player, "quarter", true, false, 1);
    m.Render(9600, out);
    EXPECT_NEAR(out[size_t(2400) * 2], 0.25f, 1e-4f);
    // Resampled to 48 kHz, the 0.1 s clip ends after 4800 frames.
    EXPECT_EQ(out[size_t(4800) * 2], 0.0f);
    EXPECT_EQ(m.voiceCount(), 0);
}

TEST(MixerTest, SixteenOverlappingOneShotsNeverPassFullScale) {
    auto m = MakeMixer();
    m->AddClip("loud", Tone(440, 0.9f, 0.5, 2));
    std::vector<float> out;
    for (int k = 0; k < 16; ++k) {
        m->StartVoice(player, "loud", true, false, 1);
        m->Render(37, out); // staggered, so the peaks pile up unevenly
    }
    m->Render(kRate / 2, out);
    EXPECT_LE(Loudest(out), Mixer::kLimitLevel + 1e-6f);
    EXPECT_GT(Loudest(out), 0.9f); // limited, not silenced
    // The limiter lets go smoothly: once the pile-up is over a single voice
    // plays at its own level again.
    m->StartVoice(otherPlayer, "music", false, false, 1);
    std::vector<float> after;
    m->Render(kRate / 2, after);
    EXPECT_NEAR(Loudest(after, size_t(kRate / 4) * 2), 0.3f, 0.01f);
}

TEST(MixerTest, MusicDucksUnderAVoiceAndComesBackSmoothly) {
    auto m = MakeMixer();
    // A quarter scale: exact in the mixer's 16-bit samples.
    m->AddClip("tune", Constant(0.25f, 3.0), Mixer::ClipRole::Music);
    m->AddClip("say", Constant(0.0f, 0.3), Mixer::ClipRole::Ducking); // silent, so only the music is heard
    m->AddClip("tick", Constant(0.0f, 0.3));
    std::vector<float> out;
    m->StartVoice(player, "tune", false, true, 1);
    m->Render(kRate / 5, out);
    EXPECT_NEAR(out.back(), 0.25f, 1e-5f);

    m->StartVoice(otherPlayer, "tick", true, false, 1); // an effect that does not duck
    m->Render(kRate / 5, out);
    EXPECT_NEAR(out.back(), 0.25f, 1e-5f);

    const size_t voiceAt = out.size() / 2;
    m->StartVoice(otherPlayer, "say", true, false, 1);
    m->Render(kRate * 3 / 10, out); // while the voice sounds
    EXPECT_NEAR(out[(voiceAt + size_t(kRate * Mixer::kDuckAttackSeconds) + 48) * 2], 0.25f * Mixer::kDuckGain,
                1e-4f);
    m->Render(kRate, out); // after it
    EXPECT_NEAR(out.back(), 0.25f, 1e-5f);

    // No step on the way down or up is larger than the glide's own.
    const float stepDown = 0.25f * (1 - Mixer::kDuckGain) / (kRate * Mixer::kDuckAttackSeconds);
    for (size_t f = voiceAt + kFade; f + 1 < out.size() / 2; ++f)
        ASSERT_LE(std::abs(out[(f + 1) * 2] - out[f * 2]), stepDown + 1e-6f) << "frame " << f;
}

TEST(MixerTest, EveryMusicLoopJoinsItselfWithoutAJump) {
    SoundCatalog catalog;
    const std::string assets = std::string(SORTPLAY_SOURCE_ROOT) + "/assets";
    catalog.Load(assets + "/sounds.json");
    int tunes = 0;
    for (const auto& [name, info] : catalog.all()) {
        if (info.role != "music") continue;
        ++tunes;
        PcmClip clip;
        std::string error;
        ASSERT_TRUE(DecodeSoundFile(assets + "/" + info.source, &clip, &error)) << error;
        ASSERT_EQ(clip.channels, 1) << name;
        const std::vector<float>& x = clip.samples;
        // The normal step: the largest sample-to-sample change of the tune
        // itself (99.9th percentile, so one odd sample does not set it).
        std::vector<float> steps;
        for (size_t i = 1; i < x.size(); ++i)
            steps.push_back(std::abs(x[i] - x[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000), steps.end());
        const float normalStep = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::abs(x.front() - x.back()), normalStep) << name;
        EXPECT_NEAR(clip.seconds(), 16.0, 0.01) << name;
    }
    EXPECT_GE(tunes, 5); // the start scene's tune and at least four for the games
}

// Music is held decoded only for the scene that names it: a walk through the
// scenes present holds, at each scene, the effects and that scene's tunes, so
// memory is the same at every visit of a scene, however long the walk.
TEST(MixerTest, MusicIsDecodedPerSceneAndDroppedAfter) {
    SceneLibrary library(SORTPLAY_SOURCE_ROOT);
    library.LoadIndex();
    Mixer m(kRate);
    m.SetLog([](const std::string&) {});
    std::vector<std::string> errors;
    ASSERT_EQ(m.LoadCatalog(library.sounds(), {std::string(SORTPLAY_SOURCE_ROOT) + "/assets"}, &errors), 0)
        << (errors.empty() ? "" : errors.front());
    std::set<std::string> music;
    for (const auto& [name, info] : library.sounds().all())
        if (info.role == "music") music.insert(name);
    ASSERT_GE(music.size(), 2u);
    const size_t effects = m.decodedBytes(); // no tune decoded yet
    std::vector<int> scenes;
    for (int i = 0; i < 64; ++i)
        if (library.HasScene(i)) scenes.push_back(i);
    std::map<int, size_t> bytesAt;
    for (int round = 0; round < 2; ++round)
        for (int scene : scenes) {
            SCOPED_TRACE("scene " + std::to_string(scene) + ", round " + std::to_string(round));
            const std::set<std::string> named = library.NamedStrings(scene);
            ASSERT_EQ(m.KeepDecoded(named, &errors), 0);
            size_t tunes = 0;
            for (const std::string& name : music)
                if (named.count(name)) ++tunes;
            EXPECT_GE(tunes, 1u) << "the scene names no tune";
            // 16 s tunes, held as 16-bit mono at their own 22.05 kHz: about 0.7 MB each.
            EXPECT_LE(m.decodedBytes(), effects + tunes * size_t(17 * 22050 * sizeof(int16_t)));
            EXPECT_GT(m.decodedBytes(), effects + (tunes - 1) * size_t(15 * 22050 * sizeof(int16_t)));
            if (round == 0)
                bytesAt[scene] = m.decodedBytes();
            else
                EXPECT_EQ(m.decodedBytes(), bytesAt[scene]) << "memory grew between visits";
        }
    // A tune no scene load asked for is decoded when it starts, and plays.
    ASSERT_EQ(m.KeepDecoded({}, &errors), 0);
    EXPECT_EQ(m.decodedBytes(), effects);
    m.StartVoice(player, *music.begin(), false, true, 1);
    std::vector<float> out;
    m.Render(kRate / 2, out);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.01f);
    EXPECT_GT(m.decodedBytes(), effects);
}

} // namespace
} // namespace sp::test
