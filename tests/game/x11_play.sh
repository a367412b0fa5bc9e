#!/usr/bin/env bash
# Under a real X server: the game starts in the folder of its assets, space
# leaves the title screen, mouse motion and clicks sent by xdotool play it, a
# screenshot shows the play field with Grumbos and the status line, and
# Escape ends it with status 0 and nothing on stderr but the line that says
# there is no sound card. Prints the CPU use during play.
# Usage: x11_play.sh GAME ASSET_DIR SCREENSHOT
set -u
game=$1
assets=$2
shot=$3
log=$(mktemp)
trap 'rm -f "$log"' EXIT
cd "$assets" || { echo "FAIL: no asset folder $assets"; exit 1; }

"$game" 2>"$log" &
pid=$!
fail() { echo "FAIL: $*"; cat "$log"; kill "$pid" 2>/dev/null; exit 1; }

# The display may replace the window it started with: look it up each time.
find_window() { xdotool search --onlyvisible --name '^Lumo Game Console$' 2>/dev/null | tail -n 1; }
window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --name '^Lumo Game Console$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled 'Lumo Game Console'"
# Without a window manager nobody gives the (possibly replaced) window the
# keyboard: do it here.
sleep 1
xdotool windowfocus --sync "$(find_window)" 2>/dev/null

# The game's 640 × 480 picture, centred in whatever the window covers.
snap() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$(find_window)")" || return 1
  import -window root "$1" 2>/dev/null || return 1
  # The picture keeps its 4:3 shape inside the window, with black bars.
  local scale_w=$(( WIDTH * 480 )) scale_h=$(( HEIGHT * 640 )) w h
  if [ "$scale_w" -le "$scale_h" ]; then w=$WIDTH; h=$(( WIDTH * 480 / 640 ));
  else h=$HEIGHT; w=$(( HEIGHT * 640 / 480 )); fi
  convert "$1" -crop "${w}x${h}+$(( X + (WIDTH - w) / 2 ))+$(( Y + (HEIGHT - h) / 2 ))" +repage \
    -filter point -resize '640x480!' "$1"
}

# Green pixels of the status line in a screenshot of the window.
status_green() {
  convert "$1" -crop 200x16+0+456 +repage -fx 'g>0.6 && r<0.4 && b<0.4 ? 1 : 0' \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0
}

# Space as a person presses it; level 1 begins with its transition and
# banner. A press made while a loaded machine was still replacing the window
# finds no focus: focus and press again every 5 s until play shows.
playing=""
for tick in $(seq 0 59); do
  if [ $((tick % 10)) -eq 0 ]; then
    xdotool windowfocus --sync "$(find_window)" 2>/dev/null
    xdotool keydown space; sleep 0.1; xdotool keyup space
    sleep 3
  fi
  kill -0 "$pid" 2>/dev/null || fail "the game ended after space"
  snap "$shot"
  if [ "$(status_green "$shot")" -gt 20 ]; then playing=1; break; fi
  sleep 0.5
done
[ -n "$playing" ] || fail "no play field 30 s after space"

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

snap "$shot" || fail "no screenshot"
# The status line is green text on the bottom row; the field is a picture.
green=$(status_green "$shot")
colours=$(convert "$shot" -format '%k' info: 2>/dev/null)
echo "screenshot $shot: ${colours} colours, ${green} green pixels in the status line"
[ "$green" -gt 20 ] || fail "no status line in the screenshot"
[ "$colours" -gt 16 ] || fail "the play field looks empty"

# Escape is held until the game ends: it is polled between frames, and a
# level start or the game-over summary can hold the frames for seconds.
xdotool windowfocus --sync "$(find_window)" 2>/dev/null
xdotool keydown Escape
status=""
for _ in $(seq 1 1000); do
  if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; status=$?; break; fi
  sleep 0.01
done
xdotool keyup Escape
[ -n "$status" ] || fail "still running 10 s after Escape"
echo "exit status $status"
[ "$status" -eq 0 ] || fail "exit status $status"
# A quiet terminal: nothing on stderr but, without a sound card, the one line
# that says so (no library's messages, no sanitizer report).
expected='grumbo: no audio device, playing without sound'
[ "$(grep -cvx "$expected" "$log")" -eq 0 ] || fail "unexpected output on stderr"
[ "$(grep -cx "$expected" "$log")" -le 1 ] || fail "the no-audio line came more than once"
