#!/usr/bin/env bash
# Copies the source tree, plants one fault at a time and expects tools/check-layers to name it
# with its file and line; the clean copy must pass.
set -uo pipefail
source_root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

fresh_copy() {
  rm -rf "$work/tree" && mkdir "$work/tree"
  (cd "$source_root" && find . -path ./build -prune -o -path ./.git -prune -o -type f \
    \( -name '*.h' -o -name '*.cpp' -o -name 'CMakeLists.txt' \) -print | tar -cf - -T -) |
    tar -xf - -C "$work/tree"
}

# expect_fault FILE LINE-TEXT EXPECTED: appends LINE-TEXT to FILE and expects EXPECTED in the report.
expect_fault() {
  fresh_copy
  printf '%s\n' "$2" >> "$work/tree/$1"
  local line
  line=$(wc -l < "$work/tree/$1")
  if output=$(bash "$source_root/tools/check-layers" "$work/tree" 2>&1); then
    echo "FAIL: check-layers passed with '$2' planted in $1"
    failed=1
  elif ! grep -F "$1:$line: " <<< "$output" | grep -qF "$3"; then
    echo "FAIL: planted '$2' in $1:$line; expected '$3', got:"
    echo "$output"
    failed=1
  fi
}

fresh_copy
if ! bash "$source_root/tools/check-layers" "$work/tree"; then
  echo "FAIL: the clean copy does not pass"
  failed=1
fi

expect_fault files/file.cpp '#include "engine/windx.h"' 'includes engine/windx.h, a floor above files/'
expect_fault base/fatal.cpp '#include "platform/driver/driver.h"' 'includes platform/driver/driver.h, a floor above base/'
expect_fault video/draw_routines.cpp '#include "sound/soundx.h"' 'includes sound/soundx.h: video/ and sound/ are siblings'
# The platform's rooms: up, sideways, a driver from api/, a driver into another, the hash.
expect_fault platform/types/win_types.h '#include "platform/driver/driver.h"' 'a room above platform/types/'
expect_fault platform/pixels/pixel_expand.cpp '#include "platform/audio/mixer.h"' 'platform/pixels/ and platform/audio/ are rooms side by side'
expect_fault platform/text/text_raster.cpp '#include "platform/driver/settings.h"' 'platform/text/ and platform/driver/ are rooms side by side'
expect_fault platform/driver/driver.cpp '#include "platform/sdl/sdl_driver.h"' 'a room above platform/driver/'
expect_fault platform/api/ddraw.cpp '#include "platform/sdl/sdl_driver.h"' 'a room above platform/api/'
expect_fault platform/sdl/sdl_window.cpp '#include "platform/sim/sim.h"' 'platform/sdl/ and platform/sim/ are rooms side by side'
expect_fault platform/web/web_display.cpp '#include "platform/session/session.h"' 'platform/web/ and platform/session/ are rooms side by side'
expect_fault platform/sdl/sdl_display.cpp '#include "platform/pixels/frame_hash.h"' 'only the session and the expansion know the frame hash'
expect_fault engine/frame.cpp '#include "platform/sim/sim.h"' "only platform/ includes a driver's headers"
expect_fault tests/platform/api/ddraw_test.cpp '#include "platform/sim/sim_display.h"' 'through platform/sim/sim.h'
# A driver's own tests reach its headers from tests/platform/<driver>/ only: not another driver's,
# and not from the browser's page tests.
expect_fault tests/platform/sdl/sdl_window_test.cpp '#include "platform/web/web_driver.h"' 'through platform/sim/sim.h'
expect_fault tests/web/script_game.cpp '#include "platform/web/web_driver.h"' 'through platform/sim/sim.h'
expect_fault files/file.h 'void LoseAllSurfaces();' 'declares a test hook'
expect_fault files/file.h 'namespace vantor::detail {}' 'opens an internal namespace'
expect_fault files/file.h '#include "base/debugger_internal.h"' 'which is not installed'
expect_fault platform/api/window_system.h 'const WindowInfo* FindWindowInfo(HWND window);' 'declares a name only drivers use'

# A source at the root of platform/: planted as a new file, named with its line 1.
fresh_copy
printf '// stray\n' > "$work/tree/platform/stray.cpp"
if output=$(bash "$source_root/tools/check-layers" "$work/tree" 2>&1) || ! grep -qF 'platform/stray.cpp: lies at the root of platform/' <<< "$output"; then
  echo "FAIL: a source at the root of platform/ was not named:"
  echo "$output"
  failed=1
fi

if ((failed)); then exit 1; fi
echo "planted faults: each named with its file and line"
