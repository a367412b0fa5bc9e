#!/usr/bin/env bash
# Under a real X server: the game opens its titled window and idles on its
# title screen (its CPU use is printed); Alt+Enter switches it to a 640 × 480
# window and back to full screen; Escape ends it with status 0 within a
# second, and so does Alt+F4 (the window system's close).
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/x11_game.sh
. "$here/../support/x11_game.sh"
game=$1
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
cd "$workdir"
# The game's working folder holds its files, if they were generated.
assets=$(dirname "$game")/assets
[ -d "$assets" ] && cd "$assets"

# Alt+Enter twice: a 640 × 480 window, then the whole screen again.
check_toggle() {
  local full windowed back
  full=$(x11_window_size)
  for expect in windowed full; do
    xdotool windowfocus --sync "$(x11_find_window)" 2>/dev/null
    xdotool keydown alt Return; sleep 0.1; xdotool keyup Return alt; sleep 0.5
    if [ "$expect" = windowed ]; then windowed=$(x11_window_size); else back=$(x11_window_size); fi
  done
  echo "alt+enter: $full -> $windowed -> $back"
  [ "$windowed" = "640x480" ] && [ "$back" = "$full" ] || { echo "FAIL: alt+enter"; kill $pid; exit 1; }
}

# run_and_end [toggle] KEY...: starts the game, optionally checks Alt+Enter,
# holds the keys for 100 ms as a person does, and expects exit status 0
# within a second.
run_and_end() {
  "$game" 2>"$workdir/stderr" &
  pid=$!
  window=$(x11_wait_window)
  if [ -z "$window" ]; then
    echo "FAIL: no window titled 'Lumo Game Console'"; cat "$workdir/stderr"; kill $pid 2>/dev/null; exit 1
  fi
  echo "window $window: $(xdotool getwindowname "$window")"

  # CPU use over two seconds of idling on the title screen.
  ticks() { awk '{print $14 + $15}' /proc/$pid/stat; }
  t0=$(ticks); sleep 2; t1=$(ticks)
  hz=$(getconf CLK_TCK)
  echo "cpu while idling: $(( (t1 - t0) * 100 / (2 * hz) ))% of one core"

  [ "$1" = "toggle" ] && { shift; check_toggle; }

  # Without a window manager nobody gives the window the keyboard: do it
  # here. The renderer may replace the window while a loaded machine is still
  # starting the game, so a press that found no focused window is tried again.
  status=""
  for attempt in 1 2 3; do
    xdotool windowfocus --sync "$(x11_find_window)" 2>/dev/null
    start=$(date +%s%N)
    xdotool keydown "$@"; sleep 0.1; xdotool keyup "$@"
    for _ in $(seq 1 100); do
      if ! kill -0 $pid 2>/dev/null; then wait $pid; status=$?; break; fi
      sleep 0.01
    done
    elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
    [ -n "$status" ] && break
    echo "still running 1 s after $* (attempt $attempt)"
  done
  if [ -z "$status" ]; then
    echo "FAIL: still running 1 s after $*"; kill -9 $pid; exit 1
  fi
  echo "$*: exit status $status after ${elapsed_ms} ms"
  [ "$status" -eq 0 ] || { cat "$workdir/stderr"; exit 1; }
}

run_and_end toggle Escape
run_and_end alt F4
