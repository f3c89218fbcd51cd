#!/usr/bin/env bash
# Runs the bunnymark's programs in turn, several rounds in one run, and prints a table: for each
# program, the count of 26 x 37 sprites it still drew at 60 frames a second (the median over the
# rounds, with the lowest and highest), under Xvfb (a private 1024 x 768 screen, 24 bits, one
# per program run) and headless (SDL's dummy video driver), beside SDL2's RLE surface blits. The
# order of the programs turns from round to round, so a busy spell of the machine falls on all of
# them alike; the load average is printed before and after.
#
#   cmake --preset release && cmake --build --preset release
#   bench/bunnymark/run_bunnymark.sh [BUILD_DIR] [--rounds N]
#
# The programs on OpenGL (SFML, Allegro 5, LOVE) need a display, so they run under Xvfb only;
# one whose Debian package is not installed is named and left out. Every program reads back a
# pixel of its last frame: a failed check is printed and makes the script end with 1.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$root/build/release"
rounds=5
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    -*) echo "run_bunnymark: unknown option $1" >&2; exit 2 ;;
    *) build="$(cd "$1" && pwd)"; shift ;;
  esac
done
[ "$rounds" -ge 1 ] || { echo "run_bunnymark: --rounds must be at least 1" >&2; exit 2; }
bin="$build/bench/bunnymark"
[ -x "$bin/bunnymark_vantor" ] && [ -x "$bin/bunnymark_sdl2" ] ||
  { echo "run_bunnymark: build the release preset first ($bin has no programs)" >&2; exit 2; }

export SDL_AUDIODRIVER=dummy
work="$(mktemp -d "${TMPDIR:-/tmp}/vantor-bunnymark-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"  # the game writes its debug log into the working directory
"$bin/bunnymark_sprite" "$work/bunny.rgba"

# name|command, for each program that can run.
programs=("Vantor|$bin/bunnymark_vantor" "SDL2 RLE surface blits|$bin/bunnymark_sdl2")
left_out=()
if [ -x "$bin/bunnymark_sfml" ]; then programs+=("SFML|$bin/bunnymark_sfml"); else left_out+=("SFML (Debian's libsfml-dev is not installed)"); fi
if [ -x "$bin/bunnymark_allegro" ]; then programs+=("Allegro 5|$bin/bunnymark_allegro"); else left_out+=("Allegro 5 (Debian's liballegro5-dev is not installed)"); fi
if command -v love >/dev/null; then programs+=("LOVE|love $here/love $work/bunny.rgba"); else left_out+=("LOVE (Debian's love is not installed)"); fi
on_gl() { case "$1" in SFML|"Allegro 5"|LOVE) return 0 ;; *) return 1 ;; esac; }

echo "Bunnymark: $rounds rounds, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
for out in "${left_out[@]}"; do echo "  left out: $out"; done

failed=0
declare -A counts renderer
run_one() {  # setting, name, command
  local setting="$1" name="$2" command="$3" output line
  if [ "$setting" = xvfb ]; then
    output="$(SDL_VIDEODRIVER=x11 "$root/tools/with-xvfb.sh" --depth 24 --timeout 240 -- $command 2>&1)" || true
  else
    output="$(SDL_VIDEODRIVER=dummy timeout -k 5 240 $command 2>&1)" || true
  fi
  line="$(grep '^bunnymark-result ' <<<"$output" | tail -n1 || true)"
  if [ -z "$line" ]; then
    echo "  $setting $name: no result"; sed 's/^/    /' <<<"$output" | tail -n 5
    failed=1
    return
  fi
  IFS='|' read -r label count ms check <<<"${line#bunnymark-result }"
  echo "  $setting $name: $count sprites (median frame $ms ms), check $check"
  case "$check" in ok:*) ;; *) failed=1 ;; esac
  counts["$setting|$name"]+="$count "
  renderer["$name"]="$label"
}

for round in $(seq 1 "$rounds"); do
  echo "round $round/$rounds (load $(cut -d' ' -f1-3 /proc/loadavg))"
  n=${#programs[@]}
  for i in $(seq 0 $((n - 1))); do
    entry="${programs[$(((i + round - 1) % n))]}"
    name="${entry%%|*}" command="${entry#*|}"
    run_one xvfb "$name" "$command"
    on_gl "$name" || run_one headless "$name" "$command"
  done
done

# "median low high" of the counts given.
stats() { tr ' ' '\n' <<<"$1" | grep -v '^$' | sort -n | awk '{v[NR]=$1} END {
  if (NR == 0) { print "0 0 0"; exit }
  m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%d %d %d\n", m, v[1], v[NR] }'; }

echo
echo "== sprites at 60 frames a second (median of $rounds rounds [lowest .. highest]); load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
echo "| program | under Xvfb (x SDL2's RLE blits) | headless (x SDL2's RLE blits) |"
echo "|---|---|---|"
read -r sdl_x _ _ <<<"$(stats "${counts["xvfb|SDL2 RLE surface blits"]:-}")"
read -r sdl_h _ _ <<<"$(stats "${counts["headless|SDL2 RLE surface blits"]:-}")"
for entry in "${programs[@]}"; do
  name="${entry%%|*}"
  cells=()
  for setting in xvfb headless; do
    key="$setting|$name" base=$([ "$setting" = xvfb ] && echo "$sdl_x" || echo "$sdl_h")
    if [ -z "${counts[$key]:-}" ]; then
      if [ "$setting" = headless ] && on_gl "$name"; then cells+=("needs a display"); else cells+=("no result"); fi
      continue
    fi
    read -r m lo hi <<<"$(stats "${counts[$key]}")"
    ratio=$(awk -v a="$m" -v b="$base" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    cells+=("$m [$lo .. $hi] ($ratio x)")
  done
  echo "| ${renderer[$name]:-$name} | ${cells[0]} | ${cells[1]} |"
done
read -r vantor_x _ _ <<<"$(stats "${counts["xvfb|Vantor"]:-}")"
awk -v a="$vantor_x" -v b="$sdl_x" 'BEGIN { r = 0; if (b > 0) r = a / b; verdict = "NOT met"; if (r >= 5) verdict = "met"
  printf "Vantor under Xvfb: %.2f x the SDL2 RLE surface blits (target >= 5: %s)\n", r, verdict }'
[ "$failed" = 0 ] || echo "a program failed its check or gave no result (above)"
exit "$failed"
