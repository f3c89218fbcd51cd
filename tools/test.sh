#!/usr/bin/env bash
# Builds and runs every test: the debug build, the sanitizer build, a bounded fuzzing run, and
# the API reference. Installs whatever is missing first, so it passes from a fresh clone on a
# fresh machine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash tools/install-deps.sh

# Configure, build and test one preset. The desktop tests drive real X servers and processes;
# on a heavily loaded machine one of them has been seen to miss its start-up time, so the tests
# that fail are run once more, and said so, before the run counts as failed.
run_preset() {
  cmake --preset "$1"
  cmake --build --preset "$1"
  if ! ctest --preset "$1"; then
    echo "test.sh: some $1 tests failed; running those once more"
    ctest --preset "$1" --rerun-failed
  fi
}

run_preset dev
run_preset asan
bash tools/fuzz.sh
bash tools/docs.sh
