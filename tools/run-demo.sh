#!/usr/bin/env bash
# Builds the circle benchmark (release preset) and runs it in a window. With no display (neither
# DISPLAY nor WAYLAND_DISPLAY set) it runs the benchmark headless instead, on SDL's dummy video
# driver: the demo's own logic through the library, the same frame drawn by SDL2 programs, and a
# short table of the figures; it ends by itself.
#   tools/run-demo.sh               the demo in a window (close it to end), or the headless table
#   tools/run-demo.sh --details     headless: everything the benchmark printed, not only the table,
#                                   with the targets it checks itself against and its verdicts
#   VANTOR_HEADLESS=1 tools/run-demo.sh   headless even with a display
# Any other arguments go to the headless benchmark. The full output of the last headless run is
# kept in build/release/run-demo.log. JOBS=N builds with N jobs (default 4).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

details=0
args=()
for arg in "$@"; do
  if [ "$arg" = "--details" ]; then details=1; else args+=("$arg"); fi
done

bash tools/install-deps.sh

# The build says what it does only when there is something to do: a cold first build takes a
# minute or two, a warm one well under a second.
if [ ! -f build/release/CMakeCache.txt ]; then
  echo "run-demo: configuring the release build in build/release (first run only)"
  cmake --preset release >/dev/null
fi
buildlog="$(mktemp)"
trap 'rm -f "$buildlog"' EXIT
progress() {  # make's lines start with the share of the build done: "[ 42%] Building CXX object ..."
  local shown=-1 line
  while IFS= read -r line; do
    # One line for each further tenth of the way (make's shares can step back between targets).
    if [[ "$line" =~ ^\[\ *([0-9]+)%\]\ (Building|Linking) ]] && [ "$((BASH_REMATCH[1] / 10))" -gt "$shown" ]; then
      [ "$shown" -ge 0 ] || echo "run-demo: building the circle benchmark and the library (release preset)"
      shown="$((BASH_REMATCH[1] / 10))"
      echo "run-demo:   ${BASH_REMATCH[1]}% built"
    fi
  done
}
built=1
cmake --build --preset release -j "${JOBS:-4}" --target circle_benchmark bench_circle_demo 2>&1 |
  tee "$buildlog" | progress || built=0
if [ "$built" = 0 ]; then
  tail -40 "$buildlog" >&2
  echo "run-demo: the build failed (above)" >&2
  exit 1
fi

if [ -z "${VANTOR_HEADLESS:-}" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  cd build/release/demo
  exec ./circle_benchmark
fi

log="build/release/run-demo.log"
echo "run-demo: no display, so the circle benchmark runs headless on SDL's dummy video driver (about 10 s)"
# Three timed runs of the demo's window, the peers beside it; the scaling series only with --details.
if [ "$details" = 1 ]; then
  set -- --runs 3 "${args[@]}"
else
  set -- --runs 3 --no-scaling --benchmark_filter=/demo/ "${args[@]}"
fi
if ! (cd build/release/bench/demo && ./bench_circle_demo "$@") >"$log" 2>&1; then
  cat "$log" >&2
  echo "run-demo: the benchmark failed (above)" >&2
  exit 1
fi
if [ "$details" = 1 ]; then
  cat "$log"
else
  # The table: the first section of the summary, headed "== ", up to the next section. The
  # figures only: the targets the benchmark checks itself against (and whether this run met
  # them, which a loaded machine may not) are in --details.
  awk '/^== / { if (seen) exit; seen = 1 } seen' "$log" | grep -v '^\s*$' |
    sed -E 's/ +target [<>]= [0-9.]+: (NOT )?met$//; s/ +[<>]= [0-9.]+ (met|MISSED)$//' | head -n 22
  echo "run-demo: the full output is in $log (tools/run-demo.sh --details prints it all)"
fi
