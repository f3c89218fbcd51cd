#!/usr/bin/env bash
# Prints what the desktop build of the PNG check prints, run headless on the real driver in a
# folder holding the files the browser's page carries: the PNG fuzz target's inputs
# (fuzz/png/seeds and fuzz/png/regressions) and the files the PNG loading test makes
# (make_png_cases.sh). The reference the page's lines are held against. Builds the check in the
# desktop build folder first (build/dev, or VANTOR_DESKTOP_BUILD).
#
#   png_reference.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
desktop_build="${VANTOR_DESKTOP_BUILD:-$source_dir/build/dev}"
if [ ! -f "$desktop_build/CMakeCache.txt" ]; then
  (cd "$source_dir" && cmake --preset dev >/dev/null)
fi
cmake --build "$desktop_build" --target web_png_check -j 4 >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$source_dir"/fuzz/png/seeds/*.png "$source_dir"/fuzz/png/regressions/*.png "$work/"
bash "$source_dir/tests/web/make_png_cases.sh" "$source_dir" "$work"
cd "$work"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 60 "$desktop_build/tests/web/web_png_check"
