#!/usr/bin/env bash
# Prints the desktop's hash of the stream page's first audio frames at a rate (stream_reference.cpp),
# building the reference in the desktop build folder first (build/dev, or VANTOR_DESKTOP_BUILD).
#
#   stream_reference.sh SOURCE_DIR RATE
set -euo pipefail
source_dir="$1"
rate="$2"
desktop_build="${VANTOR_DESKTOP_BUILD:-$source_dir/build/dev}"
if [ ! -f "$desktop_build/CMakeCache.txt" ]; then
  (cd "$source_dir" && cmake --preset dev >/dev/null)
fi
cmake --build "$desktop_build" --target web_stream_reference -j 4 >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
timeout -k 5 60 "$desktop_build/tests/web/web_stream_reference" "$rate" "$source_dir/examples/paddle/music/music.ogg"
