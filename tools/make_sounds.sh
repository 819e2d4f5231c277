#!/usr/bin/env bash
# Makes the game's sounds: assets/sounds/*.ogg (22.05 kHz mono Vorbis) and
# assets/sounds.json with each clip's length as soxi measures it.
#
#   tools/make_sounds.sh            # writes into assets/ of this checkout
#
# The results are kept in the repository, so a build never runs this. Needs
# sox with libsox-fmt-all, fluidsynth, musescore-general-soundfont-small and
# python3 (for tools/write_midi.py). Effects are synthesized with sox alone;
# the music loop and the completion jingle are MIDI scores rendered with the
# MuseScore General soundfont (MIT).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
out="$root/assets/sounds"
json="$root/assets/sounds.json"
soundfont=${SOUNDFONT:-/usr/share/sounds/sf3/MuseScore_General_Lite.sf3}
rate=22050
export SOX_OPTS="-R"  # repeatable: fixed seeds for noise, dither and the Ogg stream

for tool in sox soxi fluidsynth python3 bc; do
  command -v "$tool" >/dev/null || { echo "make_sounds: $tool is missing" >&2; exit 1; }
done
[ -f "$soundfont" ] || { echo "make_sounds: soundfont not found: $soundfont" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# gen FILE SECONDS EFFECTS...: a mono 22.05 kHz wav from sox's generators.
gen() {
  local file=$1 seconds=$2
  shift 2
  sox -q -n -r "$rate" -c 1 -b 16 "$work/$file" synth "$seconds" "$@"
}

# bell FILE FREQ SECONDS GAIN: a struck-bell note, fundamental plus two
# inharmonic partials, each dying away on its own.
bell() {
  local file=$1 f=$2 d=$3 g=$4
  gen "$file.1.wav" "$d" sine "$f" fade l 0.002 "$d" "$(echo "$d - 0.01" | bc -l)"
  gen "$file.2.wav" "$d" sine "$(echo "$f * 2.76" | bc -l)" fade l 0.002 "$d" "$(echo "$d * 0.7" | bc -l)"
  gen "$file.3.wav" "$d" sine "$(echo "$f * 5.4" | bc -l)" fade l 0.001 "$d" "$(echo "$d * 0.4" | bc -l)"
  sox -q -m -v 0.65 "$work/$file.1.wav" -v 0.23 "$work/$file.2.wav" -v 0.08 "$work/$file.3.wav" "$work/$file" gain "$g"
}

# at FILE SECONDS: FILE delayed by SECONDS (silence in front).
at() { sox -q "$work/$1" "$work/$1.at.wav" pad "$2" 0 && mv "$work/$1.at.wav" "$work/$1"; }

# gap FILE SECONDS: silence.
gap() { sox -q -n -r "$rate" -c 1 -b 16 "$work/$1" trim 0 "$2"; }

# mix OUT IN...: sum of the inputs.
mix() {
  local target=$1
  shift
  local args=()
  for f in "$@"; do args+=(-v 0.5 "$work/$f"); done
  sox -q -m "${args[@]}" "$work/$target"
}

# voice FILE SECONDS FROM:TO WOBBLE_HZ: a soft cartoon "voice" tone: a
# triangle wave gliding in pitch with a little vibrato, rounded off by a
# low-pass and a formant-like lift around 1.2 kHz.
voice() {
  local file=$1 d=$2 sweep=$3 wobble=$4
  gen "$file" "$d" sine "$wobble" synth "$d" triangle fmod "$sweep" \
    lowpass 2600 equalizer 1200 1.2q 5 fade h 0.02 "$d" "$(echo "$d * 0.45" | bc -l)"
}

# render MID WAV GAIN: MIDI to a stereo 44.1 kHz wav with the soundfont.
# fluidsynth starts notes on 64-sample blocks; at 44.1 kHz 16 s is a whole
# number of blocks (at 22.05 kHz it is not), so both passes of the loop start
# their notes on the same sample and the loop's end meets its start exactly.
render() {
  fluidsynth -ni -q -r 44100 -g "$3" -F "$work/$2" "$soundfont" "$work/$1" >/dev/null
  [ -s "$work/$2" ] || { echo "make_sounds: fluidsynth rendered nothing from $1" >&2; exit 1; }
}

# ogg NAME WAV PEAK_DB [QUALITY]: normalize, encode.
ogg() {
  sox -q "$work/$2" -r "$rate" -c 1 "$work/$1.norm.wav" gain -n "$3"
  sox -q "$work/$1.norm.wav" -C "${4:-3}" "$out/$1.ogg"
}

# correct: a bright rising chime, three bell notes (C6 E6 G6) close together.
bell c1.wav 1046.5 0.5 -2
bell c2.wav 1318.5 0.5 -2
bell c3.wav 1568.0 0.55 -1
at c2.wav 0.07
at c3.wav 0.14
mix correct.wav c1.wav c2.wav c3.wav
ogg correct correct.wav -3

# wrong: a soft, low boing that sags in pitch and wobbles like a spring.
gen wrong.wav 0.5 sine 11 synth 0.5 triangle fmod 440:250 lowpass 1400 fade q 0.01 0.5 0.3
ogg wrong wrong.wav -6

# pop: a quick bubble pop for an item that appears.
gen pop.wav 0.11 sine 320:1500 fade q 0.003 0.11 0.08
ogg pop pop.wav -4

# tap: a short, soft wooden tick.
gen tap1.wav 0.07 sine 1250:900 fade l 0.001 0.07 0.065
gen tap2.wav 0.07 sine 420:300 fade l 0.001 0.07 0.06
sox -q -m -v 0.6 "$work/tap1.wav" -v 0.36 "$work/tap2.wav" "$work/tap.wav"
ogg tap tap.wav -5

# whoosh: soft filtered noise that swells and fades, for a camera move.
gen whoosh.wav 0.6 pinknoise synth 0.6 sine amod 2.2 40 \
  lowpass 1400 highpass 180 fade h 0.3 0.6 0.3
ogg whoosh whoosh.wav -8

# complete: a short happy jingle (glockenspiel, marimba, pizzicato).
python3 "$here/write_midi.py" complete "$work/complete.mid"
render complete.mid complete_st.wav 0.8
sox -q "$work/complete_st.wav" "$work/complete_m.wav" remix - rate "$rate" trim 0 2.6 fade t 0 2.6 0.5
ogg complete complete_m.wav -3

# music: 8 bars at 120 bpm = 16 s, rendered twice; the second pass is kept
# so that the loop's start already carries the reverb of its own end.
python3 "$here/write_midi.py" music "$work/music.mid"
render music.mid music_st.wav 0.7
loop=$((16 * rate))
sox -q "$work/music_st.wav" "$work/music_m.wav" remix - rate "$rate" trim "${loop}s" "${loop}s"
ogg music music_m.wav -7 2

# Scene loops (scenes 2, 4, 5): cut like the main loop.
for tune in music_vehicles music_feeding music_animals; do
  python3 "$here/write_midi.py" "$tune" "$work/$tune.mid"
  render "$tune.mid" "${tune}_st.wav" 0.7
  sox -q "$work/${tune}_st.wav" "$work/${tune}_m.wav" remix - rate "$rate" trim "${loop}s" "${loop}s"
  ogg "$tune" "${tune}_m.wav" -7 2
done

# Panda voices: pitched, shaped tones with a little vibrato, no words.
# happy_1 "wee!": one bright upward glide.
voice h1.wav 0.34 520:880 7
ogg panda_happy_1 h1.wav -4
# happy_2 "hi-hi!": two quick rising chirps.
voice h2a.wav 0.14 600:820 8
voice h2b.wav 0.2 700:980 8
gap h2gap.wav 0.04
sox -q "$work/h2a.wav" "$work/h2gap.wav" "$work/h2b.wav" "$work/h2.wav"
ogg panda_happy_2 h2.wav -4
# happy_3 "yoo-hoo!": down, then up.
voice h3a.wav 0.2 640:480 6
voice h3b.wav 0.3 500:860 6
sox -q "$work/h3a.wav" "$work/h3b.wav" "$work/h3.wav"
ogg panda_happy_3 h3.wav -4
# no "uh-uh": two soft, low notes, the second a step lower; never harsh.
voice n1.wav 0.18 360:340 5
voice n2.wav 0.26 330:270 5
gap n1gap.wav 0.06
sox -q "$work/n1.wav" "$work/n1gap.wav" "$work/n2.wav" "$work/no.wav"
ogg panda_no no.wav -6
# giggle "hee-hee-hee-hee": quick bouncy notes stepping down.
parts=()
for i in 0 1 2 3 4; do
  hi=$((980 - i * 70)) lo=$((860 - i * 70))
  voice "g$i.wav" 0.085 "$hi:$lo" 14
  sox -q "$work/g$i.wav" "$work/g$i.p.wav" pad 0 0.035
  parts+=("$work/g$i.p.wav")
done
sox -q "${parts[@]}" "$work/giggle.wav"
ogg panda_giggle giggle.wav -4
# yay: a long happy rise that hangs at the top.
voice y1.wav 0.22 480:760 6
voice y2.wav 0.42 760:800 7
sox -q "$work/y1.wav" "$work/y2.wav" "$work/yay.wav"
ogg panda_yay yay.wav -3

# sounds.json: names in a fixed order, lengths as soxi reports them.
names=(correct wrong pop complete music tap whoosh panda_happy_1 panda_happy_2 panda_happy_3 panda_no panda_giggle panda_yay
       music_vehicles music_feeding music_animals)
{
  printf '{"clips": {\n'
  for i in "${!names[@]}"; do
    name=${names[$i]}
    seconds=$(soxi -D "$out/$name.ogg")
    sep=$([ "$i" -lt $((${#names[@]} - 1)) ] && echo "," || true)
    printf '  "%s": {"source": "sounds/%s.ogg", "seconds": %.4f}%s\n' "$name" "$name" "$seconds" "$sep"
  done
  printf '}}\n'
} >"$json"

du -cb "$out"/*.ogg | tail -1 | awk '{printf "make_sounds: %d clips, %.1f KB\n", '"${#names[@]}"', $1 / 1024}'
