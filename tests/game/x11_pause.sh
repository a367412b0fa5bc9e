#!/usr/bin/env bash
# Under a real X server: once play shows, another window takes the focus and
# the game pauses (its picture stays still and says PAUSED); the focus coming
# back leaves it paused; a click on it resumes play; Escape ends it.
# Usage: x11_pause.sh GAME ASSET_DIR SCREENSHOT
set -u
game=$1
assets=$2
shot=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/x11_game.sh
. "$here/../support/x11_game.sh"
log=$(mktemp)
other_pid=""
trap 'rm -f "$log" "${shot%.png}"_?.png; [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null' EXIT
cd "$assets" || { echo "FAIL: no asset folder $assets"; exit 1; }

"$game" 2>"$log" &
pid=$!
fail() { echo "FAIL: $*"; cat "$log"; kill "$pid" 2>/dev/null; exit 1; }
[ -n "$(x11_wait_window)" ] || fail "no game window"
sleep 1

# Pixels of the given colour test in the middle band, where the notice goes.
band_count() {
  convert "$1" -crop 320x30+160+225 +repage -fx "$2 ? 1 : 0" \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0
}
red_in_band() { band_count "$1" 'r>0.6 && g<0.3 && b<0.3'; }
same_pictures() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }

x11_start_play "$pid" "$shot" || fail "no play field after space"
# The banner of level 1 holds the frames for 2 s after the field shows.
sleep 3

# Another window, small and in a corner, takes the focus.
display -title grumbo-other -geometry 40x40+0+0 xc:gray &
other_pid=$!
other=$(x11_wait_window '^grumbo-other')
[ -n "$other" ] || fail "no second window"
xdotool windowfocus --sync "$other" 2>/dev/null
sleep 1
x11_snap "${shot%.png}_1.png"; sleep 1; x11_snap "$shot"
red=$(red_in_band "$shot")
echo "focus elsewhere: $red red pixels of the notice"
[ "$red" -gt 100 ] || fail "no PAUSED notice while another window has the focus"
same_pictures "${shot%.png}_1.png" "$shot" || fail "the picture moved while paused"

# The focus back alone does not resume.
xdotool windowfocus --sync "$(x11_find_window)" 2>/dev/null
sleep 1
x11_snap "${shot%.png}_2.png"
[ "$(red_in_band "${shot%.png}_2.png")" -gt 100 ] || fail "resumed by the focus alone"

# A click does.
eval "$(xdotool getwindowgeometry --shell "$(x11_find_window)")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
sleep 1
x11_snap "${shot%.png}_3.png"; sleep 0.5; x11_snap "${shot%.png}_4.png"
red=$(red_in_band "${shot%.png}_4.png")
echo "after the click: $red red pixels in the notice's place"
same_pictures "${shot%.png}_3.png" "${shot%.png}_4.png" && fail "still frozen after the click"
kill -0 "$pid" 2>/dev/null || fail "the game ended"

x11_hold_until_exit "$pid" Escape
[ -n "$x11_status" ] || fail "still running 10 s after Escape"
[ "$x11_status" -eq 0 ] || fail "exit status $x11_status"
echo "paused, resumed by a click, exit status 0"
