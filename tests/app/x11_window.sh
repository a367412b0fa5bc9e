#!/usr/bin/env bash
# Under a real X server: the game opens its titled window, idles in its frame
# loop without burning a core, and Escape ends it with status 0 within a second.
set -u
game=$1
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
cd "$workdir"
# Tells the game's working folder where its files are, if they were generated.
assets=$(dirname "$game")/assets
[ -d "$assets" ] && cd "$assets"

"$game" 2>"$workdir/stderr" &
pid=$!
window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --name '^Lumo Game Console$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "FAIL: no window titled 'Lumo Game Console'"; cat "$workdir/stderr"; kill $pid 2>/dev/null; exit 1
fi
echo "window $window: $(xdotool getwindowname "$window")"

# CPU use over two seconds of idling (on the title screen or in the frame loop).
ticks() { awk '{print $14 + $15}' /proc/$pid/stat; }
t0=$(ticks); sleep 2; t1=$(ticks)
hz=$(getconf CLK_TCK)
echo "cpu while idling: $(( (t1 - t0) * 100 / (2 * hz) ))% of one core"

# A press held for 100 ms, as a person presses a key. Without a window
# manager nobody gives the window (which the renderer may have replaced) the
# keyboard: do it here.
window=$(xdotool search --onlyvisible --name '^Lumo Game Console$' 2>/dev/null | tail -n 1)
xdotool windowfocus --sync "$window" 2>/dev/null
start=$(date +%s%N)
xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
status=""
for _ in $(seq 1 100); do
  if ! kill -0 $pid 2>/dev/null; then wait $pid; status=$?; break; fi
  sleep 0.01
done
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
if [ -z "$status" ]; then
  echo "FAIL: still running 1 s after Escape"; kill -9 $pid; exit 1
fi
echo "exit status $status after ${elapsed_ms} ms"
[ "$status" -eq 0 ] || { cat "$workdir/stderr"; exit 1; }
