#!/usr/bin/env bash
# Without any display the game says so on stderr and exits non-zero, at once.
set -u
game=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$game" 2>"$err"
status=$?
echo "exit status $status; stderr: $(cat "$err")"
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || { echo "FAIL: expected a non-zero exit"; exit 1; }
grep -qi "display" "$err" || { echo "FAIL: no clear message"; exit 1; }
