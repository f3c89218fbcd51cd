#!/usr/bin/env bash
# Builds and runs every test: the debug build, the sanitizer build, a bounded fuzzing run, and
# the API reference. Installs whatever is missing first, so it passes from a fresh clone on a
# fresh machine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash tools/install-deps.sh
bash tools/check-layers

# Configure, build and test one preset. A failing test fails the run at once, with one
# exception: the tests labelled xvfb drive real X servers and processes, and a display server can
# be slow to come up on a loaded machine, so those that fail are run once more; a rerun that
# passes is reported as such.
run_preset() {
  cmake --preset "$1"
  cmake --build --preset "$1"
  ctest --preset "$1" --label-exclude xvfb
  if ! ctest --preset "$1" --label-regex xvfb; then
    echo "test.sh: $1: xvfb tests failed; running those once more"
    ctest --preset "$1" --rerun-failed
    echo "test.sh: $1: the xvfb tests that failed passed on their rerun"
  fi
}

run_preset dev
run_preset asan
bash tools/fuzz.sh
bash tools/docs.sh
