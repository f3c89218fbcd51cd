#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, with AddressSanitizer and UndefinedBehaviorSanitizer) and
# fuzzes each for a bounded time, starting from its committed seeds. Any finding fails the run;
# the input that found it is left under build/fuzz/findings/ to be added to the regression folder
# (fuzz/<target>/regressions/), which the test suites walk.
#   FUZZ_SECONDS  time per target (default 60)
#   FUZZ_RUNS     a number of executions per target instead of a time
#   tools/fuzz.sh --extended   the long run: 1,000,000 executions per target (FUZZ_RUNS=1000000)
# A target's dictionary (fuzz/<target>/<target>.dict), when it has one, is given to the fuzzer.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds="${FUZZ_SECONDS:-60}"
runs="${FUZZ_RUNS:-}"
if [ "${1:-}" = "--extended" ]; then
  runs="${FUZZ_RUNS:-1000000}"
fi
if [ -n "$runs" ]; then
  budget=(-runs="$runs")
  what="$runs executions"
else
  budget=(-max_total_time="$seconds")
  what="${seconds}s"
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

mapfile -t targets < <(find build/fuzz/fuzz -maxdepth 2 -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort)
if [ "${#targets[@]}" -eq 0 ]; then
  echo "fuzz: no fuzz targets built"
  exit 0
fi

mkdir -p build/fuzz/findings
# The targets run side by side, each on its own core and its own log; their results are read in
# order once all have ended.
fuzz_one() {
  local exe=$1 name seeds dict work extra=() dirs=()
  name="$(basename "$exe")"
  seeds="fuzz/${name#fuzz_}/seeds"
  dict="fuzz/${name#fuzz_}/${name#fuzz_}.dict"
  [ -f "$dict" ] && extra+=(-dict="$dict")
  work="build/fuzz/corpus/$name"
  mkdir -p "$work"
  dirs=("$work")
  [ -d "$seeds" ] && dirs+=("$seeds")
  "$exe" "${budget[@]}" "${extra[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/findings/$name-" "${dirs[@]}" > "build/fuzz/$name.log" 2>&1
}

echo "fuzz: ${#targets[@]} targets, $what each, side by side"
pids=()
for exe in "${targets[@]}"; do
  fuzz_one "$exe" &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  name="$(basename "${targets[$i]}")"
  if ! wait "${pids[$i]}"; then
    echo "fuzz: $name found a failure:"
    tail -n 40 "build/fuzz/$name.log"
    status=1
  else
    echo "fuzz: $name: $(grep -E '^stat::number_of_executed_units' "build/fuzz/$name.log" | tail -n 1)"
  fi
done
exit "$status"
