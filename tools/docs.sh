#!/usr/bin/env bash
# Builds the API reference (build/docs/html/index.html) from the public headers and the guide.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash tools/install-deps.sh
doxygen docs/Doxyfile
echo "docs: build/docs/html/index.html"
