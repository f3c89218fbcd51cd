#!/usr/bin/env bash
# Makes examples/paddle/music/music.ogg, the paddle game's looping tune, from tones sox
# generates: sixteen plucked notes of an eighth of a second's rest each, over a low drone, mixed
# to 22050 frames a second, mono, OGG Vorbis. The game loops the whole file, so the tune is cut
# to whole notes and ends where it starts.
#
#   tools/make-paddle-music.sh [OUTPUT]     (OUTPUT: examples/paddle/music/music.ogg)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
output="${1:-$here/examples/paddle/music/music.ogg}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
notes=(E4 G4 B4 E5 D5 B4 G4 A4 C5 E5 A5 G5 E5 C5 D5 B4)
parts=()
for i in "${!notes[@]}"; do
  part="$work/note$i.wav"
  sox -V1 -D -n -r 22050 -b 16 -c 1 "$part" synth 0.25 pluck "${notes[$i]}" fade 0 0.25 0.08 vol 0.5
  parts+=("$part")
done
sox -V1 -D "${parts[@]}" "$work/tune.wav"
sox -V1 -D -n -r 22050 -b 16 -c 1 "$work/drone.wav" synth 4 sine E2 vol 0.15
sox -V1 -D -m "$work/tune.wav" "$work/drone.wav" -C 2 "$output"
echo "$output: $(sox --i -s "$output") frames at $(sox --i -r "$output")"
