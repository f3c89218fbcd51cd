#!/usr/bin/env bash
# Builds games outside this repository the ways users do: against an installed Vantor with
# find_package and with pkg-config, and from a local checkout with FetchContent and
# add_subdirectory, and the paddle example with its own CMakeLists.txt. Each game runs headless for a few frames and must end by itself with 0.
#   consumer-test.sh BUILD_DIR   (a configured and built tree of this repository)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

run_game() {  # run_game NAME EXE
  local out
  out="$(cd "$work" && timeout -k 5 60 "$2")"
  echo "$1: $out"
  case "$out" in *"hello: 10 frames, status 19"*) ;; *) echo "$1: unexpected output" >&2; return 1 ;; esac
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null

cmake -S "$repo/tests/install/hello" -B "$work/installed" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/installed" -j 4 >/dev/null
run_game find_package "$work/installed/hello"

# The paddle game with its own CMakeLists.txt, as a player who downloaded it would build it.
cmake -S "$repo/examples/paddle" -B "$work/paddle" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/paddle" -j 4 >/dev/null
paddle_out="$(cd "$work" && PADDLE_SCRIPT=1 timeout -k 5 60 "$work/paddle/paddle")"
echo "paddle: $paddle_out"
case "$paddle_out" in *"lives 0, paddle at "*", screens title>play>over"*) ;; *) echo "paddle: unexpected output" >&2; exit 1 ;; esac

# The package carries the project's version, in both its CMake and its pkg-config form.
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
pc_version="$(PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" pkg-config --modversion vantor)"
[ "$pc_version" = "$version" ] || { echo "vantor.pc says version $pc_version, the project $version" >&2; exit 1; }
grep -q "set(PACKAGE_VERSION \"$version\")" "$work/prefix/lib/cmake/Vantor/VantorConfigVersion.cmake" ||
  { echo "VantorConfigVersion.cmake does not give version $version" >&2; exit 1; }

# vantor.pc names no language standard of its own: the game chooses one, C++20 or later.
cflags="$(PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" pkg-config --cflags vantor)"
case "$cflags" in *-std=*) echo "vantor.pc sets a language standard: $cflags" >&2; exit 1 ;; esac
c++ -std=c++20 -o "$work/hello-pc" "$repo/tests/install/hello/hello.cpp" \
  $(PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" pkg-config --cflags --libs vantor)
run_game pkg-config "$work/hello-pc"

# Taken in from source, only the library is built besides the game (the projects check at
# configure time that no other target of Vantor's exists; here, that nothing else was made).
for how in fetch subdir; do
  cmake -S "$repo/tests/install/$how" -B "$work/$how" -DVANTOR_SOURCE="$repo" >/dev/null
  cmake --build "$work/$how" -j 4 >/dev/null
  run_game "$how" "$work/$how/hello"
  made="$(cd "$work/$how" && find . -type f \( -name '*.a' -o -name '*.so' -o -perm -u+x \) \
          ! -path '*/CMakeFiles/*' | sort | tr '\n' ' ')"
  case "$made" in
    "./hello ./vantor/libvantor.a "|"./_deps/vantor-build/libvantor.a ./hello ") echo "$how: built $made" ;;
    *) echo "$how: expected only hello and libvantor.a, got: $made" >&2; exit 1 ;;
  esac
done
