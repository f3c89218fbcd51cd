#!/usr/bin/env bash
# Builds and runs every test: the debug build, the sanitizer build, a bounded fuzzing run, and
# the API reference.
# Installs whatever is missing first, so it passes from a fresh clone on a fresh machine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash tools/install-deps.sh

cmake --workflow --preset dev
cmake --workflow --preset asan
bash tools/fuzz.sh
bash tools/docs.sh
