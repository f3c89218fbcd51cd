#!/usr/bin/env bash
# Installs, from Debian's packages, everything that building, testing and running Vantor needs.
# The package names live in tools/packages/*.txt (one per line, '#' starts a comment), so that this
# script stays the one place that installs anything. It does nothing when every package is present,
# and works as root or through sudo.
#
# A list whose first line is "# optional..." (the browser build's) is installed when it can be:
# when its packages cannot be had, the script says so and goes on, and what needs them is skipped.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

names_in() { cat "$@" | sed -e 's/#.*//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u; }

required_lists=()
optional_lists=()
for list in "$here"/packages/*.txt; do
  if head -n 1 "$list" | grep -q '^# optional'; then optional_lists+=("$list"); else required_lists+=("$list"); fi
done

missing_of() {
  local pkg status
  for pkg in "$@"; do
    status="$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)"
    [ "$status" = "installed" ] || echo "$pkg"
  done
}

mapfile -t wanted < <(names_in "${required_lists[@]}")
mapfile -t missing < <(missing_of "${wanted[@]}")
optional_missing=()
if [ "${#optional_lists[@]}" -gt 0 ]; then
  mapfile -t optional_wanted < <(names_in "${optional_lists[@]}")
  mapfile -t optional_missing < <(missing_of "${optional_wanted[@]}")
fi

if [ "${#missing[@]}" -eq 0 ] && [ "${#optional_missing[@]}" -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
elif [ "${#missing[@]}" -eq 0 ]; then
  echo "install-deps: not installed (no root, no sudo): ${optional_missing[*]}; what needs them is skipped" >&2
  exit 0
else
  echo "install-deps: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${as_root[@]}" apt-get update -qq; then
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "install-deps: apt-get update failed; cannot install ${missing[*]}" >&2
    exit 1
  fi
  echo "install-deps: apt-get update failed; not installed: ${optional_missing[*]}; what needs them is skipped" >&2
  exit 0
fi
if [ "${#missing[@]}" -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if [ "${#optional_missing[@]}" -gt 0 ]; then
  echo "install-deps: installing, where it can be had, ${optional_missing[*]}"
  if ! "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${optional_missing[@]}" >/dev/null; then
    echo "install-deps: could not install ${optional_missing[*]}; what needs them is skipped" >&2
  fi
fi
