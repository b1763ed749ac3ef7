#!/usr/bin/env bash
# make_sound_fixtures.sh <folder>: the sound test fixtures, made by sox and oggenc.
#   readers/  small files of every accepted kind (the reader table knows their
#             channels, rate, bits and frame counts)
#   device/   tones for the device tests: a 1 kHz sine at half of full scale
set -euo pipefail
out=$1
tmp=$(mktemp -d "$out.tmp.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/readers" "$tmp/device"

tone() {  # <file> <rate> <channels> <bits> <seconds> [sox encoding options...]
  local file=$1 rate=$2 channels=$3 bits=$4 seconds=$5
  shift 5
  sox -n -r "$rate" -c "$channels" -b "$bits" "$@" "$file" synth "$seconds" sine 440 sine 660 vol 0.5
}

r=$tmp/readers
tone "$r/mono8_22050.wav" 22050 1 8 0.1 -e unsigned-integer
tone "$r/stereo8_22050.wav" 22050 2 8 0.1 -e unsigned-integer
tone "$r/mono16_44100.wav" 44100 1 16 0.05
tone "$r/stereo16_44100.wav" 44100 2 16 0.05
tone "$r/stereo16_22050.wav" 22050 2 16 0.1
tone "$tmp/mono_22050.wav" 22050 1 16 0.2
tone "$tmp/stereo_44100.wav" 44100 2 16 0.1
oggenc -Q -q 2 -o "$r/mono_22050.ogg" "$tmp/mono_22050.wav"
oggenc -Q -q 2 -o "$r/stereo_44100.ogg" "$tmp/stereo_44100.wav"
# Several audio pages, so that a cut file still opens.
sox -n -r 22050 -c 1 -b 16 "$tmp/long_22050.wav" synth 2 pinknoise vol 0.3
oggenc -Q -q 0 -o "$r/long_22050.ogg" "$tmp/long_22050.wav"

d=$tmp/device
for seconds in 0.1 0.5 1; do
  sox -n -r 44100 -c 2 -b 16 "$d/tone_${seconds}s.wav" synth "$seconds" sine 1000 vol 0.5
done
sox -n -r 44100 -c 2 -b 16 "$tmp/tone.wav" synth 0.5 sine 1000 vol 0.5
oggenc -Q -q 4 -o "$d/tone_0.5s.ogg" "$tmp/tone.wav"

rm -f "$tmp"/*.wav
rm -rf "$out"
mv "$tmp" "$out"
trap - EXIT
touch "$out/.complete"
