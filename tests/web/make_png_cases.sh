#!/usr/bin/env bash
# Makes, with ImageMagick, the PNG files the desktop's PNG loading test makes at its run (every
# colour type and depth, interlaced and not, with and without transparency), so that the PNG
# check holds the browser to the desktop on them too. The files are written into OUT_DIR as
# made_NAME.png, with one damaged copy. Their commands are read from that test's table, so the two never drift apart;
# the four pictures they start from are made here as the test's set-up makes them.
#   make_png_cases.sh SOURCE_DIR OUT_DIR
set -euo pipefail
table="$1/tests/images/png_load_test.cpp"
out="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
make() { timeout -k 5 60 convert "$@"; }
make -size 7x5 gradient:red-blue -fill lime -draw "point 1,1" -fill black -draw "point 4,3" base.png
make -size 7x5 gradient:white-black \( -size 7x5 gradient:red-blue \) -compose CopyOpacity -composite alpha.png
make -size 7x5 gradient:#0102F0F0A0A0-#FFFE00017F7F -depth 16 base16.png
make base16.png \( -size 7x5 gradient:#FFFFFFFFFFFF-#000100010001 \) -compose CopyOpacity -composite -depth 16 alpha16.png
count=0
while IFS=$'\t' read -r name command; do
  timeout -k 5 60 bash -c "$command"
  [ -f "$name" ] || { echo "make_png_cases: '$command' made no $name" >&2; exit 1; }
  mkdir -p "$out"
  cp "$name" "$out/made_$name"
  count=$((count + 1))
done < <(sed -n 's/^ *{"\([a-z0-9]*\.png\)", "\(convert [^"]*\)",.*/\1\t\2/p' "$table")
[ "$count" -gt 0 ] || { echo "make_png_cases: no cases found in $table" >&2; exit 1; }
# And one whose last CRC (the end chunk's) is wrong: the desktop refuses it, so the browser must
# too, though nothing of the picture is damaged.
last="$(tail -c 1 "$out/made_rgb8.png" | od -An -tu1 | tr -d ' ')"
{ head -c -1 "$out/made_rgb8.png"; printf "\\$(printf %03o $((last ^ 1)))"; } >"$out/made_rgb8_bad_end_crc.png"
