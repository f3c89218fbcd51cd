#!/usr/bin/env bash
# Installs a built Vantor into a scratch prefix, builds the present benchmark against that package
# alone (bench/present/outside, find_package(Vantor) as a game would) and runs it in many game
# processes on fresh Xvfb screens through run_present_processes.sh.
#   bench/present/run_outside_present.sh [BUILD_DIR] [run_present_processes.sh's flags]
#   BUILD_DIR: a configured and built tree of this repository (default build/release).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="$repo/build/release"
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then build="$1"; shift; fi
build="$(cd "$build" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$here/outside" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DVANTOR_SOURCE="$repo" >/dev/null
cmake --build "$work/build" -j6 >/dev/null
echo "built against the package installed in a scratch prefix from $build"
"$here/run_present_processes.sh" "$work/build/outside_present" "$@"
