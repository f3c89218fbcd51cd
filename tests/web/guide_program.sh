#!/usr/bin/env bash
# Writes one program of the guide (docs/getting-started.md), the ```cpp block after its
# <!-- recipe NAME comment, as OUT/NAME.cpp, and runs the guide's ```sh block after
# <!-- prepare NAME --> (if any) in OUT, making the files the program loads, as a reader would.
#   guide_program.sh SOURCE_ROOT NAME OUT
set -euo pipefail
root="$1" name="$2" out="$3"
mkdir -p "$out"
awk -v name="$name" -v code="$out/$name.cpp" -v prep="$out/prepare-$name.sh" '
  $0 == "<!-- recipe " name { inChecks = 1; next }
  $0 == "<!-- prepare " name " -->" { wantSh = 1; next }
  wantSh && /^```sh/ { wantSh = 0; inSh = 1; printf "" > prep; next }
  inSh && /^```/ { inSh = 0; next }
  inSh { print >> prep; next }
  inChecks && /^-->/ { inChecks = 0; wantCode = 1; next }
  wantCode && /^```cpp/ { wantCode = 0; inCode = 1; printf "" > code; next }
  inCode && /^```/ { inCode = 0; found = 1; next }
  inCode { print >> code; next }
  END { exit found ? 0 : 1 }
' "$root/docs/getting-started.md" || { echo "guide_program.sh: no program $name in the guide" >&2; exit 1; }
if [ -f "$out/prepare-$name.sh" ]; then
  (cd "$out" && bash "prepare-$name.sh")
fi
