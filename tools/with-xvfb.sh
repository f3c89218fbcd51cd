#!/usr/bin/env bash
# Runs a command against a private Xvfb screen, and ends everything it started.
#
#   tools/with-xvfb.sh [--size WxH] [--depth D] [--dpi N] [--wm] [--timeout S] -- command [args...]
#
# Xvfb picks a free display number itself (-displayfd), so runs in parallel never collide. --dpi
# gives the screen that many dots per inch (a high-density display at 192). With
# --wm, openbox runs on the screen (desktop full screen and focus need a window manager). The
# command gets DISPLAY and runs under `timeout -k` (SDL programs ignore a plain SIGTERM once
# SDL has started). The exit status is the command's.
set -euo pipefail

size=1024x768
depth=24
dpi=""
wm=0
limit=60
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size="$2"; shift 2 ;;
    --depth) depth="$2"; shift 2 ;;
    --dpi) dpi="$2"; shift 2 ;;
    --wm) wm=1; shift ;;
    --timeout) limit="$2"; shift 2 ;;
    --) shift; break ;;
    *) echo "with-xvfb: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { echo "with-xvfb: no command" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "with-xvfb: Xvfb is not installed (tools/install-deps.sh)" >&2; exit 2; }

workdir="$(mktemp -d "${TMPDIR:-/tmp}/vantor-xvfb-XXXXXX")"
xvfb_pid=""
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "${size}x${depth}" ${dpi:+-dpi "$dpi"} -nolisten tcp -noreset 3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$workdir/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$workdir/xvfb.log" >&2; exit 2; }
  sleep 0.05
done
[ -s "$workdir/display" ] || { echo "with-xvfb: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$workdir/display")"

if [ "$wm" = 1 ]; then
  openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
  wm_pid=$!
  # Ready once it has announced itself on the root window.
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  # It announces itself while still starting up; a window mapped in that moment can wait for ever
  # for its map, so let it settle first.
  sleep 0.5
fi

set +e
timeout -k 5 "$limit" "$@"
status=$?
set -e
exit "$status"
