#!/usr/bin/env bash
# Writes the sample game's sound effects into FOLDER with sox: short mono
# sounds at 22050 Hz in 16 bits, each brought to 3 dB below full scale.
#
# Usage: make_sounds.sh FOLDER
set -euo pipefail
out=${1:?usage: make_sounds.sh FOLDER}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The pieces are floats, which do not clip while they are filtered and mixed.
piece_format=(-r 22050 -e floating-point -b 32 -c 1)
# piece NAME "LENGTH TYPE [FREQUENCY]" EFFECTS...: one generated piece, at
# half of full scale so that the filters after it have room.
piece() {
  local name=$1
  local -a synth
  read -r -a synth <<<"$2"
  shift 2
  sox -r 22050 -n "${piece_format[@]}" "$work/$name.wav" synth "${synth[@]}" vol 0.5 "$@"
}
# silence NAME SECONDS
silence() {
  sox -r 22050 -n "${piece_format[@]}" "$work/$1.wav" trim 0 "$2"
}
# mixed NAME PIECES...: the pieces played at once.
mixed() {
  local name=$1
  shift
  sox -m "${@/#/$work/}" "$work/$name.wav"
}
# sound FILE PIECES...: the pieces one after another, as "<FILE>.wav".
sound() {
  local file=$1
  shift
  local pieces=()
  for p in "$@"; do pieces+=("$work/$p.wav"); done
  sox "${pieces[@]}" -b 16 "$out/$file.wav" norm -3
}

# A bright chime: two bell tones that ring away.
piece chime_a "0.6 sine 1318.5" fade q 0.005 0.6 0.55
piece chime_b "0.6 sine 1760" fade q 0.005 0.6 0.5
mixed chime chime_a.wav chime_b.wav
sound use_item chime

# Picking a thing up: a quick rising blip.
piece blip "0.15 square 600-1500" fade q 0.005 0.15 0.06 lowpass 4000
sound objpick blip

# A coin: a short high note and a higher one that rings.
piece coin_a "0.07 square 987.8" lowpass 5000
piece coin_b "0.35 square 1318.5" fade q 0 0.35 0.3 lowpass 5000
sound money coin_a coin_b

# A level gained: a rising arpeggio, C E G and the high C held.
piece arp_c "0.1 triangle 523.3" fade q 0.005 0.1 0.02
piece arp_e "0.1 triangle 659.3" fade q 0.005 0.1 0.02
piece arp_g "0.1 triangle 784" fade q 0.005 0.1 0.02
piece arp_hi "0.4 triangle 1046.5" fade q 0.005 0.4 0.3
sound levelup arp_c arp_e arp_g arp_hi

# Wading: a soft slosh of low noise.
piece slosh "0.3 brownnoise" fade h 0.08 0.3 0.18 lowpass 1200 tremolo 9 60
sound walkwater slosh

# Falling into water: a burst of noise that dies away.
piece splash "0.6 whitenoise" fade q 0.01 0.6 0.55 lowpass 3500 highpass 200
sound splash splash

# A swing through the air: swelling and fading breathy noise.
piece whoosh "0.35 pinknoise" fade h 0.15 0.35 0.2 band 900 600
sound whoosh whoosh

# A click.
piece click "0.02 square 2000" fade q 0 0.02 0.018
sound click click

# The heroine hit: a short falling cry.
piece cry "0.2 sawtooth 650-420" fade q 0.01 0.2 0.1 lowpass 2000
sound quessahit cry

# The flute: a held note with a little tremolo and breath.
piece flute_tone "1.2 sine 784" fade q 0.08 1.2 0.3 tremolo 5 20
piece flute_breath "1.2 pinknoise" fade q 0.08 1.2 0.3 highpass 2000 vol 0.05
mixed flute flute_tone.wav flute_breath.wav
sound flute flute

# A songbird's tweet: two quick chirps.
piece chirp_a "0.07 sine 3000-4500" fade q 0.005 0.07 0.02
silence chirp_gap 0.05
piece chirp_b "0.08 sine 3200-4800" fade q 0.005 0.08 0.03
sound tweet chirp_a chirp_gap chirp_b

# A power blow: a deep punch thump.
piece thump_tone "0.25 sine 120-40" fade q 0.002 0.25 0.2
piece thump_hit "0.25 brownnoise" fade q 0.002 0.25 0.22 lowpass 600
mixed thump thump_tone.wav thump_hit.wav
sound "power blow" thump

# A special attack: a charge that rises and throbs.
piece charge "0.6 sawtooth 200-1200" fade q 0.02 0.6 0.15 tremolo 14 40 lowpass 3000
sound "special attack" charge

# Its second stage: a higher charge with a crackle over it.
piece charge2_tone "0.8 sawtooth 400-2000" fade q 0.02 0.8 0.2 tremolo 20 50 lowpass 4000
piece charge2_spark "0.8 whitenoise" fade q 0.02 0.8 0.2 vol 0.6 highpass 4000
mixed charge2 charge2_tone.wav charge2_spark.wav
sound "special attack 2" charge2

# A mouse: two squeaks.
piece squeak_a "0.08 sine 2500-3500" fade q 0.005 0.08 0.03
silence squeak_gap 0.06
piece squeak_b "0.1 sine 2700-3800" fade q 0.005 0.1 0.04
sound amouse squeak_a squeak_gap squeak_b

# A pig: a rough grunting oink.
piece oink "0.3 sawtooth 180-140" fade q 0.02 0.3 0.1 tremolo 30 80 lowpass 900
sound pig oink

# A bandit hurt: a low rough grunt.
piece grunt "0.3 sawtooth 260-160" fade q 0.01 0.3 0.15 lowpass 1500 overdrive 10
sound bandit-hurt grunt

# A snake hurt: a hiss.
piece hiss "0.5 whitenoise" fade q 0.02 0.5 0.3 highpass 3000
sound Snake-hurt hiss

# A hornet hurt: a buzz that falls.
piece buzz "0.35 sawtooth 320-220" fade q 0.01 0.35 0.15 tremolo 40 70 lowpass 2500
sound Hornet-hurt buzz

# An ooze hurt: a wet squelch.
piece squelch "0.35 sine 300-80" fade q 0.01 0.35 0.15 tremolo 25 90 lowpass 800
sound Ooze-hurt squelch
