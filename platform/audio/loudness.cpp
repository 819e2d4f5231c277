/*
 * Measures how loud a decoded clip is: its peak, its RMS and its gated loudness. One pass over
 * each channel collects the plain levels and adds the filtered power of each frame to a shared
 * array. That array is then averaged over overlapping blocks, and two gates in turn choose which
 * blocks count. An empty clip keeps the default levels.
 */
#include "platform/audio/loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace sp {
namespace {

// A second-order filter whose z1 and z2 carry the past from one sample to the next, so samples
// must be fed in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double Run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages for any sample rate: a high shelf (+4 dB above
// about 1.7 kHz, the head's effect) and a high pass at 38 Hz.
Biquad Shelf(double rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    // The tangent makes the corner land on f0 whatever the sample rate is.
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass(double rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double ToDb(double power) {
    return power > 0 ? 10.0 * std::log10(power) : -120.0;
}

} // namespace

SoundLevels MeasureLevels(const PcmClip& clip) {
    SoundLevels out;
    const int64_t frames = clip.frames();
    if (frames <= 0 || clip.sampleRate <= 0) return out;
    const int channels = clip.channels;

    // K-weighted power per frame, summed over channels; peak and RMS on the way.
    std::vector<double> weighted(size_t(frames), 0.0);
    double peak = 0, sumSquares = 0;
    for (int c = 0; c < channels; ++c) {
        // New filters for each channel, so that the end of one does not ring into the start of the
        // next.
        Biquad shelf = Shelf(clip.sampleRate), pass = HighPass(clip.sampleRate);
        for (int64_t i = 0; i < frames; ++i) {
            const double x = clip.samples[size_t(i * channels + c)];
            peak = std::max(peak, std::abs(x));
            sumSquares += x * x;
            const double k = pass.Run(shelf.Run(x));
            weighted[size_t(i)] += k * k;
        }
    }
    out.peakDb = peak > 0 ? 20.0 * std::log10(peak) : -120.0;
    out.rmsDb = ToDb(sumSquares / double(frames * channels));

    // At 48000 Hz a block is 19200 frames and the step 4800, so a 1 s clip gives 7 blocks. The
    // minimum step of 1 below keeps the loop moving at very low rates.
    const int64_t block = std::min<int64_t>(frames, std::llround(0.4 * clip.sampleRate));
    const int64_t step = std::max<int64_t>(1, std::llround(0.1 * clip.sampleRate));
    std::vector<double> blocks; // mean weighted power of each block
    for (int64_t start = 0; start + block <= frames; start += step) {
        double sum = 0;
        for (int64_t i = start; i < start + block; ++i)
            sum += weighted[size_t(i)];
        blocks.push_back(sum / double(block));
    }
    auto loudnessOf = [](double power) { return -0.691 + ToDb(power); };
    auto gatedMean = [&](double gateLufs, double& mean) {
        double sum = 0;
        int count = 0;
        for (double p : blocks)
            if (loudnessOf(p) > gateLufs) sum += p, ++count;
        if (count == 0) return false;
        mean = sum / count;
        return true;
    };
    double absoluteMean = 0, relativeMean = 0;
    // With no block above the gate, loudness stays at its default while peak and RMS are already
    // filled in.
    if (!gatedMean(-70.0, absoluteMean)) return out;
    // The second gate hangs on the first mean: a mean of -20 puts it at -30.
    if (!gatedMean(loudnessOf(absoluteMean) - 10.0, relativeMean)) relativeMean = absoluteMean;
    out.loudness = loudnessOf(relativeMean);
    return out;
}

} // namespace sp
