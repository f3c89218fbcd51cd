#!/usr/bin/env bash
# Makes the small PNG files that seed the PNG fuzz target (fuzz/png/seeds/): one per colour type
# and depth the loader knows, interlaced and not, with and without transparency, each a few
# hundred bytes, made by ImageMagick; and the damaged variants kept as regressions
# (fuzz/png/regressions/): cut short, a flipped bit under a CRC, a header claiming a huge picture.
#   tools/make_png_fixtures.sh [seed folder] [regression folder]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seeds="${1:-fuzz/png/seeds}"
regressions="${2:-fuzz/png/regressions}"
mkdir -p "$seeds" "$regressions"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

make() { timeout -k 5 60 convert "$@"; }
make -size 6x5 gradient:red-blue -fill lime -draw 'point 1,1' -draw 'point 4,3' "$work/base.png"
make -size 6x5 gradient:white-black \( -size 6x5 gradient:red-blue \) -compose CopyOpacity -composite "$work/alpha.png"

grey() { make "$work/base.png" -colorspace gray -define png:color-type=0 -define png:bit-depth="$1" "${@:2}"; }
grey 1 "$seeds/grey1.png"
grey 2 "$seeds/grey2.png"
grey 4 "$seeds/grey4.png"
grey 8 "$seeds/grey8.png"
grey 16 "$seeds/grey16.png"
grey 1 -interlace PNG "$seeds/grey1_interlaced.png"
make "$work/alpha.png" -colorspace gray -define png:color-type=4 -define png:bit-depth=8 "$seeds/grey_alpha8.png"
make "$work/alpha.png" -colorspace gray -define png:color-type=4 -define png:bit-depth=16 "$seeds/grey_alpha16.png"
make "$work/base.png" PNG24:"$seeds/rgb8.png"
make "$work/base.png" -depth 16 PNG48:"$seeds/rgb16.png"
make "$work/base.png" -transparent lime PNG24:"$seeds/rgb8_transparent_colour.png"
make "$work/alpha.png" PNG32:"$seeds/rgba8.png"
make "$work/alpha.png" -depth 16 PNG64:"$seeds/rgba16.png"
make "$work/alpha.png" -interlace PNG PNG32:"$seeds/rgba8_interlaced.png"
make "$work/base.png" PNG8:"$seeds/palette8.png"
make "$work/base.png" -transparent lime PNG8:"$seeds/palette8_transparent.png"
make "$work/base.png" -colors 2 -define png:bit-depth=1 -define png:color-type=3 "$seeds/palette1.png"
make "$work/base.png" -colors 12 -define png:bit-depth=4 -define png:color-type=3 "$seeds/palette4.png"

# Damaged copies of one seed.
from="$seeds/rgb8.png"
head -c 60 "$from" > "$regressions/cut_in_data.png"
head -c 33 "$from" > "$regressions/cut_after_header.png"
cp "$from" "$regressions/flipped_bit_in_header.png"
printf '\x07' | dd of="$regressions/flipped_bit_in_header.png" bs=1 seek=19 conv=notrunc status=none
cp "$from" "$regressions/huge_claim_bad_crc.png"
printf '\x40\x00\x40\x00' | dd of="$regressions/huge_claim_bad_crc.png" bs=1 seek=18 conv=notrunc status=none
echo "made $(ls "$seeds" | wc -l) seeds in $seeds and $(ls "$regressions" | wc -l) regressions in $regressions"
