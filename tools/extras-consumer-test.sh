#!/usr/bin/env bash
# Builds tests/install/extras/extras.cpp against an installed Vantor with pkg-config, as a user
# outside this repository would, and runs it on SDL's dummy video driver beside a PNG made by
# ImageMagick. The game checks pacing, the clock, key edges, screenshots and PNG loading itself.
#   extras-consumer-test.sh BUILD_DIR   (a configured and built tree of this repository)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cmake --install "$build" --prefix "$work/prefix" >/dev/null
export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
c++ -O2 -o "$work/extras" "$repo/tests/install/extras/extras.cpp" $(pkg-config --cflags --libs vantor)

cd "$work"
timeout -k 5 60 convert -size 23x17 gradient:orange-navy \( -size 23x17 gradient:white-black \) \
  -compose CopyOpacity -composite -depth 8 PNG32:sprite.png
timeout -k 5 60 convert sprite.png -depth 8 rgba:sprite.rgba
out="$(timeout -k 5 60 ./extras)"
echo "$out"
echo "load average: $(cat /proc/loadavg)"
case "$out" in *"extras: all checks passed, status 19"*) ;; *) echo "extras: a check failed" >&2; exit 1 ;; esac
