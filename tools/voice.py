#!/usr/bin/env python3
"""The panda's voice: little wordless phrases from our own formant synthesis.

    python3 tools/voice.py OUT_DIR        # writes one WAV per phrase

A phrase is a list of syllables. Each syllable is a glottal pulse train whose
pitch follows a contour (with a slow vibrato and a touch of jitter, so it
sounds alive), shaped by an envelope with a soft, breathy onset, and filtered
through four formant resonators that glide from one vowel to the next. The
formants are those of a small child's vowels ("ee", "ah", "oo", ...), raised
a little more, so the panda sounds small and round rather than like a person.
No language: a child anywhere hears "wee!", "yay!" or a gentle "uh-oh".

Standard library only; 22.05 kHz mono 16-bit. The output is deterministic
(fixed seed), so the committed OGGs can be made again bit for bit.
"""

import math
import random
import struct
import sys
import wave

RATE = 22050

# Formant frequencies and bandwidths (Hz) of a young child's vowels, raised.
VOWELS = {
    "ee": ((380, 3000, 3800, 4700), (70, 110, 180, 250)),
    "ih": ((480, 2500, 3500, 4600), (70, 110, 180, 250)),
    "eh": ((700, 2250, 3400, 4600), (80, 120, 180, 250)),
    "ah": ((1000, 1650, 3400, 4500), (90, 120, 180, 250)),
    "uh": ((760, 1500, 3200, 4400), (80, 120, 180, 250)),
    "oh": ((620, 1100, 3200, 4400), (80, 110, 180, 250)),
    "oo": ((420, 1000, 3100, 4300), (70, 100, 170, 250)),
    "mm": ((300, 1200, 2700, 4000), (60, 200, 300, 350)),
}


class Resonator:
    """A two-pole resonator (Klatt's), retuned every sample."""

    def __init__(self):
        self.y1 = 0.0
        self.y2 = 0.0

    def run(self, x, freq, bw):
        r = math.exp(-math.pi * bw / RATE)
        c = -r * r
        b = 2 * r * math.cos(2 * math.pi * freq / RATE)
        a = 1 - b - c
        y = a * x + b * self.y1 + c * self.y2
        self.y2, self.y1 = self.y1, y
        return y


def smooth(t):
    return t * t * (3 - 2 * t)


def contour(points, t):
    """Piecewise smooth interpolation through (time fraction, value) points."""
    if t <= points[0][0]:
        return points[0][1]
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        if t <= t1:
            return v0 + (v1 - v0) * smooth((t - t0) / max(t1 - t0, 1e-9))
    return points[-1][1]


def syllable(seconds, pitch, vowels, loud=1.0, breath=0.10, vibrato=5.5, depth=0.025,
             attack=0.025, release=0.07, onset_breath=0.04, rng=None):
    """One voiced syllable.

    pitch:  [(fraction, Hz), ...] the melody of the syllable
    vowels: [(fraction, vowel), ...] the vowel targets the formants glide through
    breath: share of aspiration noise in the source
    onset_breath: seconds of soft breath before the voice starts
    """
    rng = rng or random.Random(1)
    n_onset = int(onset_breath * RATE)
    n = int(seconds * RATE)
    res = [Resonator() for _ in range(4)]
    out = []
    phase = 0.0
    jitter = 0.0
    prev = 0.0
    hush = 0.0
    vowel_points = [(f, VOWELS[v]) for f, v in vowels]
    for i in range(n_onset + n):
        voiced = i >= n_onset
        t = (i - n_onset) / max(n - 1, 1) if voiced else 0.0
        # Pitch with vibrato that grows in after the attack, and slow jitter.
        jitter = 0.995 * jitter + 0.005 * rng.uniform(-1, 1)
        vib = depth * min(1.0, t * 4) * math.sin(2 * math.pi * vibrato * (i / RATE))
        f0 = contour(pitch, t) * (1 + vib + 0.01 * jitter)
        # Glottal source: a Rosenberg-like pulse (open phase 60 %), band-limited
        # enough at these pitches by the formant filters that follow.
        phase += f0 / RATE
        phase -= math.floor(phase)
        open_q = 0.6
        if phase < open_q * 0.66:
            g = 0.5 * (1 - math.cos(math.pi * phase / (open_q * 0.66)))
        elif phase < open_q:
            g = math.cos(0.5 * math.pi * (phase - open_q * 0.66) / (open_q * 0.34))
        else:
            g = 0.0
        # Breath: noise softened by a one-pole low-pass, warm rather than hissing.
        hush += 0.35 * (rng.uniform(-1, 1) - hush)
        noise = 2.0 * hush
        if voiced:
            # Envelope: soft attack, a little swell, a gentle release.
            pos = (i - n_onset) / RATE
            env = min(1.0, pos / attack) * min(1.0, (seconds - pos) / release)
            env = max(env, 0.0) ** 1.5
            src = env * (g + breath * noise * (0.4 + g))
        else:
            # The breathy onset: noise fading in just before the voice.
            k = i / max(n_onset, 1)
            src = 0.05 * k * k * noise
        # Lip radiation: a first difference lifts the highs.
        x = src - 0.96 * prev
        prev = src
        # Formants: linear interpolation of frequency and bandwidth.
        ft = t if voiced else 0.0
        freqs, bws = vowel_at(vowel_points, ft)
        y = 0.0
        # Parallel branches with falling gains keep each vowel's colour.
        for k, (r, f, bw, gain) in enumerate(zip(res, freqs, bws, (1.0, 0.55, 0.25, 0.12))):
            y += gain * r.run(x, f, bw)
        out.append(loud * y)
    return out


def vowel_at(points, t):
    if t <= points[0][0]:
        return points[0][1]
    for (t0, (f0, b0)), (t1, (f1, b1)) in zip(points, points[1:]):
        if t <= t1:
            u = smooth((t - t0) / max(t1 - t0, 1e-9))
            return ([a + (b - a) * u for a, b in zip(f0, f1)],
                    [a + (b - a) * u for a, b in zip(b0, b1)])
    return points[-1][1]


def gap(seconds):
    return [0.0] * int(seconds * RATE)


def join(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def phrases():
    r = random.Random(7)
    S = lambda *a, **k: syllable(*a, rng=r, **k)  # noqa: E731
    return {
        # Nine cheers, each its own little tune.
        "panda_happy_1": S(0.42, [(0, 430), (0.7, 820), (1, 780)], [(0, "oo"), (0.35, "ee")]),  # "wee!"
        "panda_happy_2": join(  # "hi-hi!"
            S(0.16, [(0, 560), (1, 700)], [(0, "ah"), (1, "ee")], release=0.04),
            gap(0.05),
            S(0.24, [(0, 640), (0.6, 900), (1, 860)], [(0, "ah"), (0.6, "ee")], onset_breath=0.02)),
        "panda_happy_3": join(  # "yoo-hoo!"
            S(0.22, [(0, 700), (1, 520)], [(0, "ee"), (0.3, "oo")], release=0.05),
            S(0.34, [(0, 500), (0.7, 880), (1, 840)], [(0, "oh"), (0.4, "oo")], onset_breath=0.03)),
        "panda_yay": join(  # "yay!"
            S(0.5, [(0, 500), (0.35, 760), (1, 800)], [(0, "ee"), (0.25, "eh"), (0.7, "ee")],
              vibrato=6.0, depth=0.035)),
        "panda_happy_5": S(0.48, [(0, 480), (0.45, 760), (1, 520)],  # "wow!"
                           [(0, "oo"), (0.4, "ah"), (1, "oo")], breath=0.12),
        "panda_happy_6": join(  # "ooh-ee!"
            S(0.2, [(0, 440), (1, 470)], [(0, "oo")], release=0.05),
            gap(0.04),
            S(0.3, [(0, 820), (1, 880)], [(0, "ee")], onset_breath=0.015)),
        "panda_happy_7": join(  # "ta-da!"
            S(0.14, [(0, 600), (1, 620)], [(0, "ah")], attack=0.008, release=0.04),
            gap(0.06),
            S(0.36, [(0, 800), (0.2, 900), (1, 880)], [(0, "ah")], attack=0.01, vibrato=6.5)),
        "panda_happy_8": join(  # "la-la-la!" up and down and up
            S(0.13, [(0, 660), (1, 660)], [(0, "ah")], attack=0.012, release=0.04),
            gap(0.03),
            S(0.13, [(0, 560), (1, 560)], [(0, "ah")], attack=0.012, release=0.04, onset_breath=0.01),
            gap(0.03),
            S(0.26, [(0, 740), (1, 780)], [(0, "ah"), (0.6, "ee")], attack=0.012, onset_breath=0.01)),
        "panda_happy_9": join(  # "woo-hoo!"
            S(0.26, [(0, 380), (1, 640)], [(0, "oo"), (0.7, "oh")], release=0.05),
            gap(0.03),
            S(0.36, [(0, 720), (0.5, 940), (1, 900)], [(0, "oh"), (0.3, "oo")], onset_breath=0.03)),
        # The giggle: quick "hee" notes stepping down, light and breathy.
        "panda_giggle": join(*[
            p for i in range(5) for p in (
                S(0.075, [(0, 980 - 60 * i), (1, 900 - 60 * i)], [(0, "ee")],
                  breath=0.25, attack=0.006, release=0.03, onset_breath=0.012, depth=0.0),
                gap(0.035))]),
        # The tickle: a bubbling laugh that speeds up and climbs, then a happy "ee".
        "panda_tickle": join(*([
            p for i, d in enumerate((0.09, 0.08, 0.07, 0.065))
            for p in (S(d, [(0, 620 + 40 * i), (1, 560 + 40 * i)], [(0, "ah"), (1, "uh")],
                        breath=0.3, attack=0.006, release=0.03, onset_breath=0.02, depth=0.0),
                      gap(0.03))] + [
            S(0.3, [(0, 800), (0.5, 960), (1, 900)], [(0, "eh"), (0.4, "ee")], breath=0.15)])),
        # "uh-oh": two soft, low, round notes, the second a step lower; warm,
        # breathy and quiet at the edges, never a scold.
        "panda_no": join(
            S(0.2, [(0, 400), (1, 420)], [(0, "uh"), (1, "oh")], breath=0.18, attack=0.04,
              release=0.06, depth=0.01),
            gap(0.07),
            S(0.32, [(0, 360), (1, 300)], [(0, "oh"), (1, "oo")], breath=0.18, attack=0.04,
              release=0.12, depth=0.015)),
    }


def write_wav(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.7 / peak  # level is set later by the loudness step
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767))
                               for s in samples))


def main():
    if len(sys.argv) != 2:
        print("usage: voice.py OUT_DIR", file=sys.stderr)
        return 2
    for name, samples in phrases().items():
        write_wav(f"{sys.argv[1]}/{name}.wav", samples)
    return 0


if __name__ == "__main__":
    sys.exit(main())
