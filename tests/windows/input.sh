#!/usr/bin/env bash
# Under Wine and Xvfb with the Win32 back end: relative motion (more than
# the screen is wide, from its middle, so none may be lost at its edge), a
# click and a held key sent by xdotool are read through the input layer.
# Unlike the SDL script it moves the pointer by relative steps only: Wine
# turns an absolute jump into raw motion too.
# Usage: input.sh PROBE (a command that runs the probe under Wine)
set -u
probe=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$probe" 3000 >"$out" 2>&1 &
pid=$!
window=""
for _ in $(seq 1 600); do  # Wine may take a while to start on a busy machine
  grep -q ready "$out" && window=$(xdotool search --name '^Input Probe$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "FAIL: the probe did not open its window"; cat "$out"; kill $pid 2>/dev/null; exit 1
fi
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 0.5
# Wine takes raw motion from the X server from the first move after the
# pointer is held: one small step first.
xdotool mousemove_relative -- 0 1
sleep 0.3
for _ in 1 2 3; do xdotool mousemove_relative -- 1000 10; sleep 0.05; done
xdotool click 1
xdotool keydown g; sleep 0.1; xdotool keyup g
status=""
for _ in $(seq 1 300); do
  if ! kill -0 $pid 2>/dev/null; then wait $pid; status=$?; break; fi
  sleep 0.05
done
cat "$out"
if [ -z "$status" ]; then echo "FAIL: the probe did not see everything"; kill $pid; exit 1; fi
[ "$status" -eq 0 ] || exit "$status"
# Every pixel of motion arrives once: none lost at the edge, none counted twice.
grep -q '^motion 3000 31 ' "$out" || { echo "FAIL: expected motion 3000 31"; exit 1; }
echo PASS
