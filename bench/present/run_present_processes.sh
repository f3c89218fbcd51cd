#!/usr/bin/env bash
# The present benchmark in many game processes, each on a fresh private Xvfb screen: where the
# scheduler puts a game and its server differs from one process to the next, and a present that
# is fast in some processes and slow in others shows here and not within one process.
#
#   bench/present/run_present_processes.sh [EXE] [--runs R] [--processes N] [--mode=windowed|fullscreen]
#                                          [bench_present's own flags]
#
# EXE defaults to build/release/bench/present/bench_present. Each run starts N processes (15 by
# default) one after the other and prints, per process, the medians of its interleaved repetitions
# (ours, the peer, the expansion and the server's copy alone), then the median over the processes
# of each case and of each process's ratios, with the load average. R runs (1 by default) repeat it.
# Windowed, the peer is SDL's window-surface present; full screen, the larger of the expansion and
# the server's copy, each measured alone. The last column sets the server's floor (its copies of
# new frames back to back, limit/serverpipe/new) against the peer windowed, and ours against it
# full screen.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
exe="$root/build/release/bench/present/bench_present"
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then exe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; shift; fi
runs=1
processes=15
mode=windowed
rest=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --processes) processes="$2"; shift 2 ;;
    --mode=*) mode="${1#--mode=}"; shift ;;
    *) rest+=("$1"); shift ;;
  esac
done
case "$mode" in
  windowed) xvfb=(--depth 24); peer="sdl/surfaceblit" ;;
  fullscreen) xvfb=(--size 1920x1080 --depth 24); peer="" ;;
  *) echo "run_present_processes: unknown mode $mode" >&2; exit 2 ;;
esac
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
# A game built against the installed package takes its flags from here (the library owns main).
export VANTOR_PRESENT_ARGS="--mode=$mode ${rest[*]:-}"
work="$(mktemp -d "${TMPDIR:-/tmp}/vantor-present-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"

# The medians table of one process's output: "name value" lines.
medians() { awk '/^medians of/ {on = 1; next} /^ratios/ {on = 0} on && NF >= 3 {print $1, $2}' "$1"; }

for run in $(seq 1 "$runs"); do
  echo "=== run $run of $runs: $processes processes, $mode, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  : >"$work/all"
  for p in $(seq 1 "$processes"); do
    "$root/tools/with-xvfb.sh" "${xvfb[@]}" --timeout 120 -- "$exe" --mode="$mode" ${rest[@]+"${rest[@]}"} >"$work/out" 2>&1 || {
      echo "process $p failed:"; tail -20 "$work/out"; exit 1; }
    medians "$work/out" | sed "s/^/$p /" >>"$work/all"
    grep -h '^video driver' "$work/out" | head -1 >"$work/driver"
  done
  cat "$work/driver"
  awk -v peer="$peer" '
    function median(list, n,   i, j, t) {
      for (i = 2; i <= n; ++i) for (j = i; j > 1 && list[j - 1] > list[j]; --j) { t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
      return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
    }
    { v[$1, $2] = $3; names[$2] = 1; if ($1 > count) count = $1 }
    END {
      printf "%-8s", "process"
      order = "ours ours/sleeping " (peer != "" ? peer " " : "") "limit/expand limit/servercopy limit/serverpipe limit/serverpipe/new"
      k = split(order, cols, " ")
      for (c = 1; c <= k; ++c) printf " %18s", cols[c]
      printf " %14s %14s %14s\n", peer != "" ? "ours/peer" : "ours/max(limits)", "sleeping/peer", peer != "" ? "newpipe/peer" : "ours/newpipe"
      for (p = 1; p <= count; ++p) {
        printf "%-8d", p
        for (c = 1; c <= k; ++c) if ((p, cols[c]) in v) printf " %15.1f us", v[p, cols[c]]; else printf " %18s", "-"
        expand = (p, "limit/expand") in v ? v[p, "limit/expand"] : 0
        big = expand > v[p, "limit/servercopy"] ? expand : v[p, "limit/servercopy"]
        r[p] = peer != "" ? v[p, "ours"] / v[p, peer] : v[p, "ours"] / big
        s[p] = peer != "" && (p, "ours/sleeping") in v ? v[p, "ours/sleeping"] / v[p, peer] : 0
        # Windowed, the floor of the server against the peer; full screen, ours against that floor.
        newpipe = (p, "limit/serverpipe/new") in v ? v[p, "limit/serverpipe/new"] : 0
        q[p] = newpipe == 0 ? 0 : peer != "" ? newpipe / v[p, peer] : v[p, "ours"] / newpipe
        printf " %14.3f %14.3f %14.3f\n", r[p], s[p], q[p]
      }
      printf "%-8s", "median"
      for (c = 1; c <= k; ++c) {
        if (!((1, cols[c]) in v)) { printf " %18s", "-"; continue }
        for (p = 1; p <= count; ++p) col[p] = v[p, cols[c]]
        printf " %15.1f us", median(col, count)
      }
      lo = hi = r[1]; for (p = 1; p <= count; ++p) { if (r[p] < lo) lo = r[p]; if (r[p] > hi) hi = r[p] }
      slo = shi = s[1]; for (p = 1; p <= count; ++p) { if (s[p] < slo) slo = s[p]; if (s[p] > shi) shi = s[p] }
      printf " %14.3f %14.3f %14.3f  (processes: ours %.3f .. %.3f, sleeping %.3f .. %.3f)\n", median(r, count), median(s, count), median(q, count), lo, hi, slo, shi
    }' "$work/all"
  echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
done
