#!/usr/bin/env bash
# Makes the small TIFF files that seed the TIFF fuzz target (fuzz/tiff/seeds/): one file per
# variant the reader knows (byte orders, 8/16/32-bit samples, alpha, grey, both bilevel
# polarities, several strips), each a few hundred bytes, made by ImageMagick and libtiff's tiffcp.
#   tools/make_tiff_fixtures.sh [output folder]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
out="${1:-fuzz/tiff/seeds}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A deterministic 6 × 5 picture: a gradient with a few sharp edges.
convert -size 6x5 gradient:red-blue -fill lime -draw 'point 1,1' -draw 'point 4,3' "$work/base.png"
convert -size 6x5 gradient:white-black -channel A -evaluate set 60% +channel "$work/alpha.png"

make() { timeout -k 5 60 convert "$@"; }
make "$work/base.png" -depth 8 -compress none -define tiff:endian=lsb "$out/rgb8_lsb.tif"
make "$work/base.png" -depth 8 -compress none -define tiff:endian=msb "$out/rgb8_msb.tif"
make "$work/base.png" -depth 16 -compress none -define tiff:endian=lsb "$out/rgb16_lsb.tif"
make "$work/base.png" -depth 16 -compress none -define tiff:endian=msb "$out/rgb16_msb.tif"
make "$work/base.png" -depth 32 -define quantum:format=unsigned -compress none "$out/rgb32.tif"
make "$work/alpha.png" -depth 8 -compress none "$out/rgba8.tif"
make "$work/alpha.png" -depth 16 -compress none -define tiff:endian=msb "$out/rgba16_msb.tif"
make "$work/base.png" -colorspace gray -depth 8 -compress none "$out/grey8.tif"
make "$work/base.png" -colorspace gray -depth 16 -compress none -define tiff:endian=msb "$out/grey16_msb.tif"
make "$work/base.png" -colorspace gray -depth 1 -compress none "$out/bilevel_black_zero.tif"
make "$work/base.png" -colorspace gray -depth 1 -define quantum:polarity=min-is-white -compress none \
  "$out/bilevel_white_zero.tif"
make "$work/base.png" -depth 8 -compress none -define tiff:rows-per-strip=2 "$out/rgb8_strips.tif"
timeout -k 5 60 tiffcp -B -r 2 -c none "$out/rgb16_lsb.tif" "$out/rgb16_msb_strips.tif"
echo "made $(ls "$out" | wc -l) files in $out"
