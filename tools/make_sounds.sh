#!/usr/bin/env bash
# Makes the game's sounds: assets/sounds/*.ogg (22.05 kHz mono Vorbis) and
# assets/sounds.json with each clip's length as soxi measures it.
#
#   tools/make_sounds.sh            # writes into assets/ of this checkout
#
# The results are kept in the repository, so a build never runs this. Needs
# sox with libsox-fmt-all, fluidsynth, musescore-general-soundfont-small and
# python3 (for tools/write_midi.py and tools/voice.py), and the level tool
# tools/sound_levels (built on demand from this checkout, or SOUND_LEVELS=path).
# Effects are synthesized with sox alone; the panda's voice by our own formant
# synthesis (tools/voice.py); the music loops and the completion jingle are
# MIDI scores rendered with the MuseScore General soundfont (MIT).
#
# Every clip is set to its role's loudness (tools/sound_levels.cpp holds the
# targets: effects -18 LUFS, voices -16, music -26), kept under -1 dBFS peak,
# and the set is checked against those targets at the end.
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

levels=${SOUND_LEVELS:-}
if [ -z "$levels" ]; then
  (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target sound_levels >/dev/null)
  levels="$root/build/release/tools/sound_levels"
fi
[ -x "$levels" ] || { echo "make_sounds: level tool not found: $levels" >&2; exit 1; }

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

# ogg NAME WAV ROLE [QUALITY]: set the clip to its role's loudness (never
# above -1 dBFS peak), encode.
declare -A role_of
ogg() {
  local name=$1 target
  case "$3" in effect) target=-18 ;; voice) target=-16 ;; music) target=-26 ;; esac
  role_of[$name]=$3
  sox -q "$work/$2" -r "$rate" -c 1 "$work/$name.mono.wav" gain -n -3
  read -r lufs peak < <("$levels" --measure "$work/$name.mono.wav")
  gain=$(echo "g = $target - ($lufs); if (g > -1 - ($peak)) g = -1 - ($peak); g" | bc -l)
  sox -q "$work/$name.mono.wav" "$work/$name.norm.wav" gain "$gain"
  sox -q "$work/$name.norm.wav" -C "${4:-3}" "$out/$name.ogg"
}

# correct: a bright rising chime, three bell notes (C6 E6 G6) close together.
bell c1.wav 1046.5 0.5 -2
bell c2.wav 1318.5 0.5 -2
bell c3.wav 1568.0 0.55 -1
at c2.wav 0.07
at c3.wav 0.14
mix correct.wav c1.wav c2.wav c3.wav
ogg correct correct.wav effect

# wrong: a soft, low boing that sags in pitch and wobbles like a spring.
gen wrong.wav 0.5 sine 11 synth 0.5 triangle fmod 440:250 lowpass 1400 fade q 0.01 0.5 0.3
ogg wrong wrong.wav effect

# pop: a quick bubble pop for an item that appears.
gen pop.wav 0.11 sine 320:1500 fade q 0.003 0.11 0.08
ogg pop pop.wav effect

# tap: a short, soft wooden tick.
gen tap1.wav 0.07 sine 1250:900 fade l 0.001 0.07 0.065
gen tap2.wav 0.07 sine 420:300 fade l 0.001 0.07 0.06
sox -q -m -v 0.6 "$work/tap1.wav" -v 0.36 "$work/tap2.wav" "$work/tap.wav"
ogg tap tap.wav effect

# whoosh: soft filtered noise that swells and fades, for a camera move.
gen whoosh.wav 0.6 pinknoise synth 0.6 sine amod 2.2 40 \
  lowpass 1400 highpass 180 fade h 0.3 0.6 0.3
ogg whoosh whoosh.wav effect

# complete: a short happy jingle (glockenspiel, marimba, pizzicato).
python3 "$here/write_midi.py" complete "$work/complete.mid"
render complete.mid complete_st.wav 0.8
sox -q "$work/complete_st.wav" "$work/complete_m.wav" remix - rate "$rate" trim 0 2.6 fade t 0 2.6 0.5
ogg complete complete_m.wav effect

# train: a steam train pulling away, 5 s: a two-note whistle, then chuffs of
# filtered noise that come quicker as the train gathers speed.
gen tw1.wav 0.7 sine 740 synth 0.7 sine mix 932 fade q 0.04 0.7 0.2 lowpass 3000
gen tw2.wav 0.5 sine 622 synth 0.5 sine mix 784 fade q 0.04 0.5 0.2 lowpass 3000
sox -q "$work/tw1.wav" "$work/tw2.wav" "$work/whistle.wav" pad 0 3.8
chuffs=()
t=0.35
for i in $(seq 0 23); do
  gen "ch$i.wav" 0.16 brownnoise lowpass 900 highpass 120 fade q 0.005 0.16 0.12
  at "ch$i.wav" "$t"
  chuffs+=("ch$i.wav")
  t=$(echo "$t + 0.42 - $i * 0.013" | bc -l)
done
mix chuffs.wav "${chuffs[@]}"
sox -q -m -v 0.45 "$work/whistle.wav" -v 1.0 "$work/chuffs.wav" "$work/train.wav" trim 0 5.0 fade t 0 5.0 0.3
ogg train train.wav effect 0

# brake: a squeal of steel on steel that slides down and fades, over a hiss.
gen bq.wav 1.8 sine 2100:1500 synth 1.8 sine amod 23 60 fade q 0.05 1.8 0.9 lowpass 4000
gen bh.wav 1.8 pinknoise highpass 1800 fade q 0.2 1.8 1.0
sox -q -m -v 0.55 "$work/bq.wav" -v 0.35 "$work/bh.wav" "$work/brake.wav"
ogg brake brake.wav effect 0

# Music: each tune lasts 16 s and is rendered twice; the second pass is kept
# so that the loop's start already carries the reverb of its own end.
# "music" is the meadow tune of the first games, "music_start" the calm one of
# the start scene, "music_march" the train's; the scenes' own loops
# (music_vehicles, music_feeding, music_animals) and music_bounce are for the
# other games to choose from.
loop=$((16 * rate))
tunes=(music music_start music_bounce music_march music_vehicles music_feeding music_animals)
for tune in "${tunes[@]}"; do
  python3 "$here/write_midi.py" "$tune" "$work/$tune.mid"
  render "$tune.mid" "${tune}_st.wav" 0.7
  sox -q "$work/${tune}_st.wav" "$work/${tune}_m.wav" remix - rate "$rate" trim "${loop}s" "${loop}s"
  ogg "$tune" "${tune}_m.wav" music 0
done

# The panda's voice: nine cheers, the giggle, the tickle and a gentle "uh-oh",
# each a little wordless phrase of our own formant synthesis (tools/voice.py).
voices=(panda_happy_1 panda_happy_2 panda_happy_3 panda_yay panda_happy_5 panda_happy_6
  panda_happy_7 panda_happy_8 panda_happy_9 panda_giggle panda_tickle panda_no)
mkdir -p "$work/voice"
python3 "$here/voice.py" "$work/voice"
for v in "${voices[@]}"; do
  cp "$work/voice/$v.wav" "$work/$v.wav"
  ogg "$v" "$v.wav" voice
done

# sounds.json: names in a fixed order, lengths as soxi reports them.
names=(correct wrong pop complete tap whoosh train brake "${tunes[@]}" "${voices[@]}")
{
  printf '{"clips": {\n'
  for i in "${!names[@]}"; do
    name=${names[$i]}
    seconds=$(soxi -D "$out/$name.ogg")
    sep=$([ "$i" -lt $((${#names[@]} - 1)) ] && echo "," || true)
    extra=$([ "$name" = correct ] && echo ', "ducks": true' || true)
    printf '  "%s": {"source": "sounds/%s.ogg", "seconds": %.4f, "role": "%s"%s}%s\n' \
      "$name" "$name" "$seconds" "${role_of[$name]}" "$extra" "$sep"
  done
  printf '}}\n'
} >"$json"

"$levels" --check "$json"
du -cb "$out"/*.ogg | tail -1 | awk '{printf "make_sounds: %d clips, %.1f KB\n", '"${#names[@]}"', $1 / 1024}'
