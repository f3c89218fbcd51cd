# Sourced by the scripts that play a program in a window on Xvfb.
# window_of SEARCH...: the first X window `xdotool search SEARCH...` finds, waiting up to ten
# seconds for it to appear; nothing when none does.
window_of() {
  local id=""
  for _ in $(seq 1 100); do
    id="$(xdotool search "$@" 2>/dev/null | head -n1 || true)"
    [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}
