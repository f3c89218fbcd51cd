#!/usr/bin/env bash
# Makes the pictures in docs/images from real runs: the circle benchmark, the paddle game and the
# asteroids game in real windows on a private Xvfb screen (keys typed with xdotool, the windows
# photographed with ImageMagick's import), the four drawing kinds from the frame that the guide's
# own program draws (docs/getting-started.md, "four-kinds"), cut apart and doubled in size, and
# the guide's text program's frame ("fonts").
#
#   tools/make-doc-images.sh        builds the release preset, then writes docs/images/*.png
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"

# Inside the Xvfb screen: photograph the two programs into the folder given.
if [ "${1:-}" = "--shoot" ]; then
  shots="$2"
  window_of() {  # window_of NAME: the X window of the program called NAME, waiting for it
    local id=""
    for _ in $(seq 1 100); do
      id="$(xdotool search --name "^$1\$" 2>/dev/null | head -1 || true)"
      [ -n "$id" ] && break
      sleep 0.1
    done
    echo "$id"
  }

  (cd build/release/demo && SDL_AUDIODRIVER=dummy exec ./circle_benchmark >/dev/null 2>&1) &
  demo=$!
  id="$(window_of circle_benchmark)"
  sleep 2
  import -window "$id" "$shots/circle-benchmark.png"
  kill -TERM "$demo" 2>/dev/null || true
  wait "$demo" || true

  (cd "$shots" && SDL_AUDIODRIVER=dummy exec "$repo/build/release/examples/paddle" >/dev/null 2>&1) &
  game=$!
  id="$(window_of paddle)"
  sleep 1
  xdotool key space  # the title screen's start
  sleep 0.3
  xdotool key space  # the serve
  sleep 1.05         # the ball reaches the wall: a trail behind it, sparks where a brick broke
  import -window "$id" "$shots/paddle.png"
  xdotool key Escape
  wait "$game" || true

  (cd "$shots" && SDL_AUDIODRIVER=dummy exec "$repo/build/release/examples/asteroids" >/dev/null 2>&1) &
  game=$!
  id="$(window_of asteroids)"
  sleep 1
  xdotool key space        # the title screen's start
  sleep 0.2
  xdotool keydown space    # fire while turning, past the new ship's shield: shots, broken rocks
  xdotool keydown Right    # and their sparks
  sleep 2.7
  xdotool keyup Right
  xdotool keydown Up       # and thrust, for the flame
  sleep 0.25
  import -window "$id" "$shots/asteroids.png"
  xdotool keyup Up
  xdotool keyup space
  xdotool key Escape
  wait "$game" || true
  exit 0
fi

bash tools/install-deps.sh
echo "make-doc-images: building the release preset"
cmake --preset release >/dev/null
cmake --build --preset release -j 4 --target circle_benchmark paddle asteroids vantor >/dev/null

shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
mkdir -p docs/images
bash tools/with-xvfb.sh --timeout 60 -- bash "$0" --shoot "$shots"
GUIDE_FRAMES_DIR="$shots" bash tools/guide-test.sh build/release four-kinds fonts >/dev/null

# PNGs small enough to commit: fewer colours where that changes nothing one can see.
convert "$shots/circle-benchmark.png" -colors 128 docs/images/circle-benchmark.png
convert "$shots/paddle.png" -colors 128 docs/images/paddle.png
convert "$shots/asteroids.png" -colors 128 docs/images/asteroids.png
convert "$shots/fonts.bmp" -colors 128 docs/images/fonts.png
kinds=(plain masked alpha additive)
for i in 0 1 2 3; do
  convert "$shots/four-kinds.bmp" -crop "64x56+$((80 * i))+0" +repage -filter point -resize 200% \
    "docs/images/kind-${kinds[$i]}.png"
done
ls -l docs/images
