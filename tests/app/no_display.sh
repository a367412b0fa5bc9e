#!/usr/bin/env bash
# Without any display the game says so in one line on stderr and exits with
# status 1, at once: nothing of the display libraries' own complaints (with
# no XDG_RUNTIME_DIR, Wayland's) reaches the terminal.
set -u
game=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR timeout 10 "$game" 2>"$err"
status=$?
echo "exit status $status; stderr: $(cat "$err")"
[ "$status" -eq 1 ] || { echo "FAIL: expected exit status 1"; exit 1; }
grep -qi "display" "$err" || { echo "FAIL: no clear message"; exit 1; }
[ "$(wc -l <"$err")" -eq 1 ] || { echo "FAIL: more than the one line"; exit 1; }
