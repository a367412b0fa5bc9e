#!/usr/bin/env bash
# Under a real X server: the game starts in the folder of its assets, space
# leaves the title screen, mouse motion and clicks sent by xdotool play it, a
# screenshot shows the play field with Grumbos and the status line, and
# Escape ends it with status 0 and nothing on stderr but the line that says
# there is no sound card. Prints the CPU use during play.
# Usage: x11_play.sh GAME ASSET_DIR SCREENSHOT
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/x11_game.sh
. "$here/../support/x11_game.sh"
game=$1
assets=$2
shot=$3
log=$(mktemp)
trap 'rm -f "$log"' EXIT
cd "$assets" || { echo "FAIL: no asset folder $assets"; exit 1; }

"$game" 2>"$log" &
pid=$!
fail() { echo "FAIL: $*"; cat "$log"; kill "$pid" 2>/dev/null; exit 1; }

[ -n "$(x11_wait_window)" ] || fail "no window titled 'Lumo Game Console'"
# Without a window manager nobody gives the (possibly replaced) window the
# keyboard: do it here.
sleep 1
xdotool windowfocus --sync "$(x11_find_window)" 2>/dev/null

# Space leaves the title; level 1 begins with its transition and banner.
x11_start_play "$pid" "$shot" || fail "no play field 30 s after space"

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks); start=$(date +%s%N)
# Sweep the crosshair and fire: the mouse button held for a burst, then clicks.
for step in $(seq 1 12); do
  dx=$(( (step % 2) * 60 - 30 ))
  xdotool mousemove_relative -- "$dx" 10
  xdotool mousedown 1; sleep 0.2; xdotool mouseup 1
  sleep 0.2
done
t1=$(ticks); elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "cpu during play: $(( (t1 - t0) * 1000 * 100 / (hz * elapsed_ms) ))% of one core over ${elapsed_ms} ms"
kill -0 "$pid" 2>/dev/null || fail "the game ended during play"

x11_snap "$shot" || fail "no screenshot"
# The status line is green text on the bottom row; the field is a picture.
green=$(x11_status_green "$shot")
colours=$(convert "$shot" -format '%k' info: 2>/dev/null)
echo "screenshot $shot: ${colours} colours, ${green} green pixels in the status line"
[ "$green" -gt 20 ] || fail "no status line in the screenshot"
[ "$colours" -gt 16 ] || fail "the play field looks empty"

# Escape is held until the game ends: it is polled between frames, and a
# level start or the game-over summary can hold the frames for seconds.
x11_hold_until_exit "$pid" Escape
status=$x11_status
[ -n "$status" ] || fail "still running 10 s after Escape"
echo "exit status $status"
[ "$status" -eq 0 ] || fail "exit status $status"
# A quiet terminal: nothing on stderr but, without a sound card, the one line
# that says so (no library's messages, no sanitizer report).
expected='grumbo: no audio device, playing without sound'
[ "$(grep -cvx "$expected" "$log")" -eq 0 ] || fail "unexpected output on stderr"
[ "$(grep -cx "$expected" "$log")" -le 1 ] || fail "the no-audio line came more than once"
