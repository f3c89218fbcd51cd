#!/usr/bin/env bash
# Builds, once, the desktop programs the page tests hold the browser build against, in the desktop
# build folder (build/dev, or VANTOR_DESKTOP_BUILD), configuring it first if needed. The page
# tests need this done before they start: their own scripts then find the programs built, where
# several of them building one desktop tree at once would write its library side by side.
#
#   build_desktop_references.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
desktop_build="${VANTOR_DESKTOP_BUILD:-$source_dir/build/dev}"
if [ ! -f "$desktop_build/CMakeCache.txt" ]; then
  (cd "$source_dir" && cmake --preset dev >/dev/null)
fi
cmake --build "$desktop_build" -j 8 --target web_script_game web_script_game_fullscreen web_text_check \
  web_png_check web_stream_reference asteroids >/dev/null
echo "desktop references built in $desktop_build"
