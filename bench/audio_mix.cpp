// Mixer cost: one 10 ms block (480 frames at 48 kHz) with 8 voices sounding,
// a stereo clip voice and seven mono one-shots (all looping), as the audio thread runs it.
#include "platform/audio/mixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

sp::PcmClip BenchTone(float hz, double seconds, int channels) {
    sp::PcmClip c;
    c.sampleRate = 48000;
    c.channels = channels;
    const int frames = int(seconds * c.sampleRate);
    for (int i = 0; i < frames * channels; ++i)
        c.samples.push_back(0.2f * std::sin(float(i) * hz * 6.2831853f / 48000));
    return c;
}

void BM_MixTenMillisecondsEightVoices(benchmark::State& state) {
    sp::Mixer mixer(48000);
    mixer.AddClip("music", BenchTone(220, 10, 2));
    mixer.AddClip("chime", BenchTone(880, 10, 1));
    static const char players[8] = {};
    // Looping voices keep sounding however long the benchmark runs.
    mixer.StartVoice(&players[0], "music", false, true, 0.8f);
    for (int v = 1; v < 8; ++v)
        mixer.StartVoice(&players[v], "chime", true, true, 0.5f);
    std::vector<float> block(480 * 2);
    for (auto _ : state) {
        mixer.Mix(block.data(), 480);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["voices"] = double(mixer.voiceCount());
}
BENCHMARK(BM_MixTenMillisecondsEightVoices)->Unit(benchmark::kMicrosecond);

} // namespace
