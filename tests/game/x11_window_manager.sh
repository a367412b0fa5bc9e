#!/usr/bin/env bash
# Under a real X server with a window manager (openbox): the --window game
# shows its own icon; in play another window takes the focus and the game
# pauses; one click on the game, held for 150 ms as a person clicks, both
# gives it the focus back and resumes play; the window resized by the window
# manager shows the picture by the --scale fit rule (as large as fits, black
# bars beside it); Escape ends it.
# Usage: x11_window_manager.sh GAME ASSET_DIR SCREENSHOT
set -u
game=$1
assets=$2
shot=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/x11_game.sh
. "$here/../support/x11_game.sh"
log=$(mktemp)
wm_pid=""
other_pid=""
trap 'rm -f "$log" "${shot%.png}"_?.png; for p in $other_pid $wm_pid; do kill "$p" 2>/dev/null; done' EXIT
cd "$assets" || { echo "FAIL: no asset folder $assets"; exit 1; }
command -v openbox >/dev/null || { echo "FAIL: openbox is missing (tools/setup.sh installs it)"; exit 1; }

openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 1 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

"$game" --window 2>"$log" &
pid=$!
fail() { echo "FAIL: $*"; cat "$log"; kill "$pid" 2>/dev/null; exit 1; }
window=$(x11_wait_window)
[ -n "$window" ] || fail "no game window"
sleep 1

# The icon: the generated 64 × 64 picture, not a stand-in.
# (The display may replace the window it started with: look at each one.)
icon=""
for _ in $(seq 1 150); do
  for id in $(xdotool search --name '^Lumo Game Console$' 2>/dev/null); do
    icon=$(xprop -id "$id" _NET_WM_ICON 2>/dev/null | head -c 200)
    echo "$icon" | grep -q '64 x 64' && break 2
  done
  sleep 0.1
done
echo "icon: ${icon:0:60}..."
echo "$icon" | grep -q '64 x 64' || fail "no 64 x 64 icon on the window"

# The client area's place and size as X, Y, WIDTH, HEIGHT. Under a
# reparenting window manager xdotool's position is off by the frame; the
# X server's own absolute position is not.
geometry() {
  local info
  info=$(xwininfo -id "$(x11_find_window)" 2>/dev/null) || return 1
  X=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  WIDTH=$(awk '/Width:/ {print $NF}' <<<"$info")
  HEIGHT=$(awk '/Height:/ {print $NF}' <<<"$info")
}
# As x11_snap, with that geometry.
x11_snap() {
  local w h
  geometry || return 1
  import -window root "$1" 2>/dev/null || return 1
  if [ $(( WIDTH * 480 )) -le $(( HEIGHT * 640 )) ]; then w=$WIDTH; h=$(( WIDTH * 480 / 640 ));
  else h=$HEIGHT; w=$(( HEIGHT * 640 / 480 )); fi
  convert "$1" -crop "${w}x${h}+$(( X + (WIDTH - w) / 2 ))+$(( Y + (HEIGHT - h) / 2 ))" +repage \
    -filter point -resize '640x480!' "$1"
}

red_in_band() {
  convert "$1" -crop 320x30+160+225 +repage -fx 'r>0.6 && g<0.3 && b<0.3 ? 1 : 0' \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0
}
same_pictures() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }

x11_start_play "$pid" "$shot" || fail "no play field after space"
sleep 3   # the level banner holds the frames for 2 s

# Another window takes the focus: paused.
display -title grumbo-other -geometry 40x40+0+0 xc:gray &
other_pid=$!
other=$(x11_wait_window '^grumbo-other')
[ -n "$other" ] || fail "no second window"
xdotool windowactivate --sync "$other" 2>/dev/null || xdotool windowfocus --sync "$other"
sleep 1
x11_snap "${shot%.png}_1.png"
[ "$(red_in_band "${shot%.png}_1.png")" -gt 100 ] || fail "no PAUSED notice with the focus elsewhere"

# One click on the game: the window manager gives it the focus, and play goes on.
geometry
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) mousedown 1
sleep 0.15
xdotool mouseup 1
sleep 1
x11_snap "${shot%.png}_2.png"; sleep 0.5; x11_snap "${shot%.png}_3.png"
red=$(red_in_band "${shot%.png}_3.png")
echo "after one click: $red red pixels in the notice's place"
same_pictures "${shot%.png}_2.png" "${shot%.png}_3.png" && fail "still paused after the click that gave the focus back"
[ "$red" -lt 100 ] || fail "the PAUSED notice stayed"

# Resized by the window manager: the picture follows by the fit rule.
xdotool windowsize --sync "$(x11_find_window)" 960 600 2>/dev/null || xdotool windowsize "$(x11_find_window)" 960 600
sleep 1
geometry
echo "resized to ${WIDTH}x${HEIGHT}"
[ "$WIDTH" -eq 960 ] && [ "$HEIGHT" -eq 600 ] || fail "the window kept ${WIDTH}x${HEIGHT}"
import -window root "$shot" 2>/dev/null
# The picture's box inside the window: 800 × 600, 80 pixels of black each side.
box=$(convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -fuzz 2% -trim \
        -format '%w %h %X %Y' info: 2>/dev/null)
echo "picture in the window: $box (width height left top)"
read -r bw bh bx by <<<"$box"
bx=${bx#+}; by=${by#+}
[ "${bw:-0}" -ge 796 ] && [ "${bw:-0}" -le 800 ] && [ "${bh:-0}" -ge 590 ] && [ "${bh:-0}" -le 600 ] &&
  [ "${bx:-0}" -ge 80 ] && [ "${bx:-0}" -le 82 ] || fail "the picture is not laid out by the fit rule"

x11_hold_until_exit "$pid" Escape
[ -n "$x11_status" ] || fail "still running 10 s after Escape"
[ "$x11_status" -eq 0 ] || fail "exit status $x11_status"
echo "icon, resume on the focusing click, resize by the fit rule, exit status 0"
