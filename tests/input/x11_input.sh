#!/usr/bin/env bash
# Under a real X server with the SDL back end: relative motion (more than the
# screen is wide, so none may be lost at its edge), a click and a held key
# sent by xdotool are read through the input layer.
set -u
probe=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$probe" 3000 >"$out" 2>&1 &
pid=$!
window=""
for _ in $(seq 1 100); do
  grep -q ready "$out" && window=$(xdotool search --name '^Input Probe$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "FAIL: the probe did not open its window"; cat "$out"; kill $pid 2>/dev/null; exit 1
fi
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 0.2
# Start at the right edge, then keep pushing right and down.
xdotool mousemove 1279 500
sleep 0.1
for _ in 1 2 3; do xdotool mousemove_relative -- 1000 10; sleep 0.05; done
xdotool click 1
xdotool keydown g; sleep 0.1; xdotool keyup g
status=""
for _ in $(seq 1 200); do
  if ! kill -0 $pid 2>/dev/null; then wait $pid; status=$?; break; fi
  sleep 0.05
done
cat "$out"
if [ -z "$status" ]; then echo "FAIL: the probe did not see everything"; kill $pid; exit 1; fi
[ "$status" -eq 0 ] || exit "$status"
# Every pixel of motion arrives once: none lost at the edge, none counted twice.
grep -q '^motion 3000 30 ' "$out" || { echo "FAIL: expected motion 3000 30"; exit 1; }
