#!/usr/bin/env bash
# Makes the Debian package of the library from a release build and proves it without installing
# it on this machine: it is unpacked into a scratch root with `dpkg -x`, its files must lie where
# find_package() and pkg-config look by themselves, every package its CMake package and vantor.pc
# lean on must be among its Depends, apt must accept it (a simulated install), and a tiny game must
# build against the unpacked files both ways and run headless.
#   deb-test.sh [BUILD_DIR]   (a configured and built release tree; default build/release)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$repo/build/release}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "deb-test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
debs=("$work"/deb/vantor-dev_*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single vantor-dev_*.deb: ${debs[*]}"
deb="${debs[0]}"
echo "deb-test: made $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Package)" = vantor-dev ] || fail "the package is called $(dpkg-deb -f "$deb" Package)"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), project $version"

root="$work/root"
dpkg -x "$deb" "$root"
outside="$(cd "$root" && find . -type f ! -path './usr/*')"
[ -z "$outside" ] || fail "files outside /usr: $outside"
[ -f "$root/usr/include/vantor/vantor.h" ] || fail "no /usr/include/vantor/vantor.h"

# Where a plain `pkg-config vantor` looks: the package's vantor.pc must be in one of those folders.
pc="$(cd "$root" && find . -name vantor.pc -printf '/%P\n')"
[ -n "$pc" ] || fail "no vantor.pc in the package"
case ":$(pkg-config --variable pc_path pkg-config):" in
  *":$(dirname "$pc"):"*) echo "deb-test: $pc is on pkg-config's own path" ;;
  *) fail "$pc is not on pkg-config's path $(pkg-config --variable pc_path pkg-config)" ;;
esac

# Where a plain find_package(Vantor) looks: with the scratch root standing for /, and no prefix
# named, CMake must find the package there (and SDL2 and the rest on this machine as before).
cmake -S "$repo/tests/install/hello" -B "$work/cmake" -DCMAKE_FIND_ROOT_PATH="$root" \
  -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH >/dev/null
found="$(sed -n 's/^Vantor_DIR:PATH=//p' "$work/cmake/CMakeCache.txt")"
case "$found" in
  "$root"/usr/*) echo "deb-test: find_package(Vantor) found ${found#"$root"} with no prefix" ;;
  *) fail "find_package(Vantor) found '$found', not the package's files" ;;
esac
cmake --build "$work/cmake" -j 4 >/dev/null

# Every file the installed package needs from elsewhere belongs to a package the .deb depends on
# (or to one that provides such a package): the CMake packages its config finds, the .pc files
# vantor.pc requires, the tool that reads them and the font the library draws with by default.
depends=" $(dpkg-deb -f "$deb" Depends | tr -d ' ' | tr ',' ' ') "
config_of() {  # the config file of a CMake package found while configuring the game
  local dir
  dir="$(sed -n "s/^$1_DIR:PATH=//p" "$work/cmake/CMakeCache.txt")"
  [ -n "$dir" ] || fail "configuring the game found no $1"
  find "$dir" -maxdepth 1 -iname '*config.cmake' ! -iname '*version*' | head -n 1
}
needed=("$(config_of SDL2)" "$(config_of SDL2_ttf)" "$(command -v pkg-config)"
        "$(sed -n 's/^VANTOR_DEFAULT_FONT:FILEPATH=//p' "$build/CMakeCache.txt")")
for module in $(sed -n 's/^Requires: *//p' "$root$pc"); do
  needed+=("$(pkg-config --variable pcfiledir "$module")/$module.pc")
done
for file in "${needed[@]}"; do
  [ -e "$file" ] || fail "$file is missing on this machine"
  owner="$(dpkg -S "$file" | head -n 1 | cut -d: -f1)"
  names=" $owner $(dpkg-query -W -f='${Provides}' "$owner" | sed 's/([^)]*)//g' | tr -d ' ' | tr ',' ' ') "
  ok=""
  for name in $names; do case "$depends" in *" $name "*) ok="$name" ;; esac; done
  [ -n "$ok" ] || fail "$file belongs to $owner, which is not among the Depends:$depends"
  echo "deb-test: $file comes with $ok"
done

# apt takes the file as `apt-get install ./vantor-dev_*.deb` would, without installing it.
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get would not install the package"; }
grep -q '^Inst vantor-dev ' "$work/apt.log" || { cat "$work/apt.log" >&2; fail "apt-get would not install vantor-dev"; }

run_game() {  # run_game NAME EXE
  local out
  out="$(cd "$work" && timeout -k 5 60 "$2")"
  echo "deb-test: $1: $out"
  case "$out" in *"hello: 10 frames, status 19"*) ;; *) fail "$1: unexpected output" ;; esac
}
run_game find_package "$work/cmake/hello"

# The same game through pkg-config, its flags all pointing into the unpacked package.
export PKG_CONFIG_PATH="$root$(dirname "$pc")"
[ "$(pkg-config --modversion vantor)" = "$version" ] || fail "vantor.pc says $(pkg-config --modversion vantor)"
for var in includedir libdir; do
  dir="$(realpath -m "$(pkg-config --variable "$var" vantor)")"
  case "$dir" in "$(realpath "$root")"/usr/*) ;; *) fail "vantor.pc's $var $dir is not in the package" ;; esac
done
c++ -std=c++20 -o "$work/hello-pc" "$repo/tests/install/hello/hello.cpp" $(pkg-config --cflags --libs vantor)
run_game pkg-config "$work/hello-pc"
echo "deb-test: all checks passed"
