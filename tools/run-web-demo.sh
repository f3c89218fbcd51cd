#!/usr/bin/env bash
# Builds the browser build's pages (the circle benchmark among them), serves build/web on
# 127.0.0.1 and prints the address to open. Ends with Ctrl+C.
#
#   tools/run-web-demo.sh [PORT]      (default 8080)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
port="${1:-8080}"

bash tools/install-deps.sh
if ! command -v emcc >/dev/null 2>&1; then
  echo "run-web-demo: emscripten is not installed (tools/install-deps.sh could not install it here)" >&2
  exit 1
fi
cmake --preset web
cmake --build --preset web

echo
echo "Open http://127.0.0.1:${port}/demo/circle_benchmark.html"
echo "(also: /examples/showcase.html, /bench/web/web_circle_timing.html; Ctrl+C ends the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
