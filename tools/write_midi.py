#!/usr/bin/env python3
"""Writes the MIDI scores that tools/make_sounds.sh renders with fluidsynth.

    python3 tools/write_midi.py music OUT.mid     # the background loop, played twice
    python3 tools/write_midi.py complete OUT.mid  # the short happy jingle
    python3 tools/write_midi.py music_vehicles OUT.mid  # a scene's own loop (SCENE_TUNES)
    python3 tools/write_midi.py music_start OUT.mid     # the start scene's calm loop
    python3 tools/write_midi.py music_bounce OUT.mid    # a bouncy game loop
    python3 tools/write_midi.py music_march OUT.mid     # a little march (the train)

Plain standard MIDI (format 1, 480 ticks a beat), no libraries needed.
Every loop lasts exactly 16 seconds (8 bars of 4/4 at 120 beats a minute,
6 bars at 90, 10 bars at 150), the length at which fluidsynth's 64-sample
blocks fall on the same samples in both passes. It is written twice in a row so the renderer's reverb tail from the end of the
first pass sounds into the start of the second; make_sounds.sh keeps the
second pass, which then joins itself without a click or a gap.
"""

import struct
import sys

TPB = 480  # ticks per beat

C4 = 60
NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def n(name):
    """'E5' -> MIDI note number (C4 = 60)."""
    return 12 * (int(name[-1]) + 1) + NOTE[name[0]] + (1 if "#" in name else 0)


def var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track(events):
    """events: (tick, order, bytes); order keeps note-offs before note-ons at one tick."""
    data = b""
    now = 0
    for tick, _, msg in sorted(events, key=lambda e: (e[0], e[1])):
        data += var_len(tick - now) + msg
        now = tick
    data += var_len(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def part(channel, program, notes, volume=100):
    """notes: (start beat, length in beats, note, velocity)."""
    ev = [(0, 0, bytes([0xC0 | channel, program])), (0, 0, bytes([0xB0 | channel, 7, volume]))]
    for start, length, note, vel in notes:
        on, off = round(start * TPB), round((start + length) * TPB)
        ev.append((on, 2, bytes([0x90 | channel, note, vel])))
        ev.append((off, 1, bytes([0x80 | channel, note, 0])))
    return track(ev)


def midi_file(bpm, parts):
    tempo = track([(0, 0, b"\xff\x51\x03" + struct.pack(">I", 60_000_000 // bpm)[1:]),
                   (0, 0, b"\xff\x58\x04\x04\x02\x18\x08")])
    return b"MThd" + struct.pack(">IHHH", 6, 1, 1 + len(parts), TPB) + tempo + b"".join(parts)


# General MIDI programs (0-based).
GLOCKENSPIEL, MARIMBA, NYLON_GUITAR, PIZZICATO, HARP = 9, 12, 24, 45, 46
CELESTA, ACCORDION, STRINGS, TUBA, CLARINET = 8, 21, 48, 58, 71

CHORDS = [  # one chord a bar: bass root, arpeggio notes
    ("C3", ["C4", "G4", "E4", "G4"]),
    ("A2", ["A3", "E4", "C4", "E4"]),
    ("F2", ["F3", "C4", "A3", "C4"]),
    ("G2", ["G3", "D4", "B3", "D4"]),
    ("C3", ["C4", "G4", "E4", "G4"]),
    ("A2", ["A3", "E4", "C4", "E4"]),
    ("F2", ["F3", "C4", "A3", "C4"]),
    ("G2", ["G3", "D4", "B3", "F4"]),
]

# (beat in bar, beats, note) per bar.
MELODY = [
    [(0, 1, "E5"), (1, 1, "G5"), (2, 1, "E5"), (3, 1, "C5")],
    [(0, 1, "A4"), (1, 1, "C5"), (2, 2, "E5")],
    [(0, 1, "F5"), (1, 1, "E5"), (2, 1, "D5"), (3, 1, "C5")],
    [(0, 2, "D5"), (2, 1.5, "G4")],
    [(0, 1, "E5"), (1, 1, "G5"), (2, 1, "C6"), (3, 1, "G5")],
    [(0, 1, "A5"), (1, 1, "G5"), (2, 2, "E5")],
    [(0, 1, "F5"), (1, 0.5, "A5"), (1.5, 0.5, "G5"), (2, 1, "F5"), (3, 1, "D5")],
    [(0, 1.5, "D5"), (1.5, 0.5, "E5"), (2, 1, "D5"), (3, 0.5, "B4")],
]


def loop_notes(chords, melody, arp_velocity, tune_velocity):
    """Bass, arpeggio and tune of an 8-bar loop written twice."""
    bass, arp, tune = [], [], []
    for rep in range(2):
        for bar, (root, arpeggio) in enumerate(chords):
            b0 = (rep * len(chords) + bar) * 4
            bass += [(b0, 1.8, n(root), 72), (b0 + 2, 1.8, n(root) + 7, 64)]
            for i in range(8):
                arp.append((b0 + i * 0.5, 0.5, n(arpeggio[i % 4]), arp_velocity[i % 2]))
            for beat, length, note in melody[bar]:
                tune.append((b0 + beat, length * 0.9, n(note), tune_velocity))
    return bass, arp, tune


def music():
    bass, arp, tune = loop_notes(CHORDS, MELODY, (54, 46), 78)
    return midi_file(120, [part(0, PIZZICATO, bass, 90), part(1, NYLON_GUITAR, arp, 80), part(2, MARIMBA, tune, 110)])


def melody_notes(bars, beats_per_bar, velocity, reps=2, legato=0.9):
    """[(beat, beats, note), ...] per bar, played `reps` times in a row."""
    out = []
    for rep in range(reps):
        for bar, notes in enumerate(bars):
            b0 = (rep * len(bars) + bar) * beats_per_bar
            out += [(b0 + beat, length * legato, n(note), velocity) for beat, length, note in notes]
    return out


def chord_notes(chords, beats_per_bar, pattern, velocity, reps=2):
    """Each bar's chord (a list of note names) played on the beats of `pattern`:
    [(beat, beats, index into the chord)]."""
    out = []
    for rep in range(reps):
        for bar, chord in enumerate(chords):
            b0 = (rep * len(chords) + bar) * beats_per_bar
            out += [(b0 + beat, length, n(chord[i % len(chord)]), velocity) for beat, length, i in pattern]
    return out


def music_start():
    """Calm and warm for the start scene: harp arpeggios under a celesta tune,
    soft strings, 6 bars at 90 beats a minute."""
    chords = [["F2", "C3", "F3", "A3", "C4"], ["D2", "A2", "D3", "F3", "A3"], ["A#1", "F2", "A#2", "D3", "F3"],
              ["C2", "G2", "C3", "E3", "G3"], ["F2", "C3", "F3", "A3", "C4"], ["C2", "G2", "C3", "E3", "A#3"]]
    tune = [[(0, 1.5, "A4"), (1.5, 0.5, "C5"), (2, 2, "F5")],
            [(0, 1, "E5"), (1, 1, "D5"), (2, 2, "A4")],
            [(0, 1.5, "D5"), (1.5, 0.5, "C5"), (2, 1, "A#4"), (3, 1, "D5")],
            [(0, 3, "C5"), (3, 1, "G4")],
            [(0, 1.5, "A4"), (1.5, 0.5, "C5"), (2, 1, "F5"), (3, 1, "A5")],
            [(0, 2, "G5"), (2, 1, "E5"), (3, 1, "C5")]]
    harp = chord_notes(chords, 4, [(i * 0.5, 1.2, i % 5 if i < 5 else 8 - i) for i in range(8)], 52)
    pad = chord_notes(chords, 4, [(0, 3.9, 2), (0, 3.9, 3), (0, 3.9, 4)], 38)
    return midi_file(90, [part(0, HARP, harp, 85), part(1, CELESTA, melody_notes(tune, 4, 80), 95),
                          part(2, STRINGS, pad, 55)])


def music_bounce():
    """Bouncy: xylophone tune, pizzicato bass on every beat, marimba off-beats;
    10 bars at 150 beats a minute in F major."""
    chords = [["F2", "A3", "C4"], ["F2", "A3", "C4"], ["A#2", "A#3", "D4"], ["C3", "G3", "E4"],
              ["F2", "A3", "C4"], ["D2", "A3", "D4"], ["G2", "A#3", "D4"], ["C3", "G3", "E4"],
              ["A#2", "A#3", "D4"], ["C3", "G3", "E4"]]
    tune = [[(0, 1, "C5"), (1, 1, "F5"), (2, 1, "A5"), (3, 1, "F5")],
            [(0, 0.5, "G5"), (0.5, 0.5, "A5"), (1, 1, "G5"), (2, 2, "F5")],
            [(0, 1, "D5"), (1, 1, "F5"), (2, 1, "A#5"), (3, 1, "A5")],
            [(0, 2, "G5"), (2, 1, "E5"), (3, 1, "C5")],
            [(0, 1, "C5"), (1, 1, "F5"), (2, 1, "A5"), (3, 1, "C6")],
            [(0, 1, "D6"), (1, 1, "C6"), (2, 2, "A5")],
            [(0, 1, "A#5"), (1, 1, "A5"), (2, 1, "G5"), (3, 1, "F5")],
            [(0, 1, "E5"), (1, 1, "G5"), (2, 2, "C5")],
            [(0, 1, "D5"), (1, 0.5, "E5"), (1.5, 0.5, "F5"), (2, 1, "G5"), (3, 1, "A5")],
            [(0, 2, "G5"), (2, 1, "E5"), (3, 1, "C5")]]
    bass = chord_notes(chords, 4, [(0, 0.8, 0), (1, 0.8, 0), (2, 0.8, 0), (3, 0.8, 0)], 80)
    offbeats = chord_notes(chords, 4, [(b + 0.5, 0.4, k) for b in range(4) for k in (1, 2)], 50)
    return midi_file(150, [part(0, PIZZICATO, bass, 95), part(1, MARIMBA, offbeats, 75),
                           part(2, XYLOPHONE, melody_notes(tune, 4, 92, legato=0.8), 100)])


def music_march():
    """A little march for the train: tuba oom-pah, clarinet tune, glockenspiel
    sparkle on the last beat of each bar; 8 bars at 120 in G major."""
    chords = [["G2", "B3", "D4"], ["G2", "B3", "D4"], ["D2", "A3", "C4"], ["G2", "B3", "D4"],
              ["C3", "C4", "E4"], ["G2", "B3", "D4"], ["D2", "A3", "C4"], ["G2", "B3", "D4"]]
    tune = [[(0, 1, "D5"), (1, 1, "B4"), (2, 1, "G4"), (3, 1, "B4")],
            [(0, 1, "D5"), (1, 0.5, "E5"), (1.5, 0.5, "D5"), (2, 2, "B4")],
            [(0, 1, "C5"), (1, 1, "A4"), (2, 1, "F#4"), (3, 1, "A4")],
            [(0, 1.5, "B4"), (1.5, 0.5, "A4"), (2, 2, "G4")],
            [(0, 1, "E5"), (1, 1, "G5"), (2, 1, "E5"), (3, 1, "C5")],
            [(0, 1, "D5"), (1, 1, "B4"), (2, 2, "G4")],
            [(0, 1, "A4"), (1, 1, "C5"), (2, 1, "F#5"), (3, 1, "A5")],
            [(0, 2, "G5"), (2, 1, "D5"), (3, 1, "G4")]]
    oom = chord_notes(chords, 4, [(0, 0.8, 0), (2, 0.8, 0)], 85)
    pah = chord_notes(chords, 4, [(b, 0.4, k) for b in (1, 3) for k in (1, 2)], 55)
    sparkle = chord_notes(chords, 4, [(3.5, 0.4, 2)], 60)
    return midi_file(120, [part(0, TUBA, oom, 90), part(1, ACCORDION, pah, 60),
                           part(2, CLARINET, melody_notes(tune, 4, 88, legato=0.85), 100),
                           part(3, GLOCKENSPIEL, [(b, l, nt + 12, v) for b, l, nt, v in sparkle], 70)])


def complete():
    bell = [(i * 0.5, 0.5, n(x), 100) for i, x in enumerate(["C5", "E5", "G5"])]
    bell += [(1.5, 0.5, n("E5"), 96), (2, 2.5, n("C6"), 110)]
    tune = [(0, 0.45, n("C5"), 90), (0.5, 0.45, n("E5"), 90), (1, 0.45, n("G5"), 90), (1.5, 0.45, n("E5"), 90)]
    tune += [(2, 2, n(x), 84) for x in ["C5", "E5", "G5"]]
    bass = [(0, 1, n("C3"), 80), (1, 1, n("G2"), 76), (2, 2, n("C3"), 90)]
    return midi_file(150, [part(0, GLOCKENSPIEL, bell, 100), part(1, MARIMBA, tune, 110), part(2, PIZZICATO, bass, 90)])


# Scene loops: one tune per scene, each 8 bars of 4/4 played twice like the
# main loop, so make_sounds.sh can cut them the same way. (bpm, chords,
# melody, bass, arpeggio and tune programs); 8 bars at 120 bpm are 16 s.
XYLOPHONE, VIBRAPHONE, ACOUSTIC_BASS, BANJO, STEEL_DRUMS = 13, 11, 32, 105, 114

SCENE_TUNES = {
    # Vehicles: a bouncy travelling tune, G major.
    "music_vehicles": (120, [("G2", ["G3", "D4", "B3", "D4"]), ("E2", ["E3", "B3", "G3", "B3"]),
                             ("C3", ["C4", "G4", "E4", "G4"]), ("D3", ["D4", "A4", "F#4", "A4"])] * 2,
                       [[(0, 1, "B4"), (1, 1, "D5"), (2, 1, "G5"), (3, 1, "D5")],
                        [(0, 1.5, "E5"), (1.5, 0.5, "D5"), (2, 2, "B4")],
                        [(0, 1, "C5"), (1, 1, "E5"), (2, 1, "G5"), (3, 1, "E5")],
                        [(0, 2, "F#5"), (2, 1, "A5"), (3, 1, "F#5")],
                        [(0, 1, "G5"), (1, 0.5, "F#5"), (1.5, 0.5, "E5"), (2, 2, "D5")],
                        [(0, 1, "B4"), (1, 1, "E5"), (2, 2, "G5")],
                        [(0, 1, "E5"), (1, 1, "C5"), (2, 1, "E5"), (3, 1, "G5")],
                        [(0, 1.5, "F#5"), (1.5, 0.5, "E5"), (2, 2, "D5")]],
                       (ACOUSTIC_BASS, BANJO, XYLOPHONE)),
    # Feeding: a gentle, munching waltz-like swing, F major.
    "music_feeding": (120, [("F2", ["F3", "C4", "A3", "C4"]), ("D3", ["D4", "A4", "F4", "A4"]),
                            ("A#2", ["A#3", "F4", "D4", "F4"]), ("C3", ["C4", "G4", "E4", "G4"])] * 2,
                      [[(0, 1, "A4"), (1, 0.5, "C5"), (1.5, 0.5, "A4"), (2, 2, "F5")],
                       [(0, 1, "D5"), (1, 1, "F5"), (2, 2, "A5")],
                       [(0, 1, "A#4"), (1, 1, "D5"), (2, 1, "F5"), (3, 1, "D5")],
                       [(0, 2, "E5"), (2, 1, "G5"), (3, 1, "C5")],
                       [(0, 1, "F5"), (1, 1, "E5"), (2, 1, "D5"), (3, 1, "C5")],
                       [(0, 1.5, "A4"), (1.5, 0.5, "D5"), (2, 2, "F5")],
                       [(0, 1, "D5"), (1, 1, "A#4"), (2, 1, "D5"), (3, 1, "F5")],
                       [(0, 1.5, "E5"), (1.5, 0.5, "G5"), (2, 2, "F5")]],
                      (PIZZICATO, HARP, VIBRAPHONE)),
    # Animals going home: a cheerful farmyard hop, D major.
    "music_animals": (120, [("D3", ["D4", "A4", "F#4", "A4"]), ("B2", ["B3", "F#4", "D4", "F#4"]),
                            ("G2", ["G3", "D4", "B3", "D4"]), ("A2", ["A3", "E4", "C#4", "E4"])] * 2,
                      [[(0, 1, "F#5"), (1, 1, "A5"), (2, 1, "F#5"), (3, 1, "D5")],
                       [(0, 1, "D5"), (1, 1, "F#5"), (2, 2, "B5")],
                       [(0, 1, "G5"), (1, 1, "F#5"), (2, 1, "E5"), (3, 1, "D5")],
                       [(0, 2, "E5"), (2, 1.5, "A4")],
                       [(0, 0.5, "F#5"), (0.5, 0.5, "G5"), (1, 1, "A5"), (2, 1, "D6"), (3, 1, "A5")],
                       [(0, 1, "B5"), (1, 1, "A5"), (2, 2, "F#5")],
                       [(0, 1, "G5"), (1, 0.5, "B5"), (1.5, 0.5, "A5"), (2, 1, "G5"), (3, 1, "E5")],
                       [(0, 1.5, "E5"), (1.5, 0.5, "F#5"), (2, 2, "D5")]],
                      (PIZZICATO, MARIMBA, STEEL_DRUMS)),
}


def scene_tune(key):
    bpm, chords, melody, (bass_program, arp_program, tune_program) = SCENE_TUNES[key]
    bass, arp, tune = loop_notes(chords, melody, (52, 44), 76)
    return midi_file(bpm, [part(0, bass_program, bass, 90), part(1, arp_program, arp, 72),
                           part(2, tune_program, tune, 105)])


def main():
    which, out = sys.argv[1], sys.argv[2]
    makers = {"music": music, "music_start": music_start, "music_bounce": music_bounce,
              "music_march": music_march, "complete": complete}
    makers.update({key: (lambda k=key: scene_tune(k)) for key in SCENE_TUNES})
    data = makers[which]()
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
