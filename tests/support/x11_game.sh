# Shell helpers for tests that drive the real game under an X server, sourced
# by the window test scripts. The game's window is found by its title; the
# display may replace the window it started with, so it is looked up each time.

# The visible game window, or nothing.
x11_find_window() {
  xdotool search --onlyvisible --name '^Lumo Game Console$' 2>/dev/null | tail -n 1
}

# x11_wait_window [TITLE]: waits up to 10 s for a window whose title
# matches TITLE (a regular expression; the game's window by default);
# prints its id, or nothing.
x11_wait_window() {
  local title=${1:-'^Lumo Game Console$'} window=""
  for _ in $(seq 1 100); do
    window=$(xdotool search --name "$title" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  echo "$window"
}

# x11_window_size: the visible game window's size, as WIDTHxHEIGHT.
x11_window_size() {
  xdotool getwindowgeometry "$(x11_find_window)" 2>/dev/null | awk '/Geometry/ {print $2}'
}

# x11_snap FILE: the game's 640 × 480 picture, cut from the middle of
# whatever the window covers (it keeps its 4:3 shape, with black bars).
x11_snap() {
  local X Y WIDTH HEIGHT WINDOW SCREEN w h
  eval "$(xdotool getwindowgeometry --shell "$(x11_find_window)")" || return 1
  import -window root "$1" 2>/dev/null || return 1
  if [ $(( WIDTH * 480 )) -le $(( HEIGHT * 640 )) ]; then w=$WIDTH; h=$(( WIDTH * 480 / 640 ));
  else h=$HEIGHT; w=$(( HEIGHT * 640 / 480 )); fi
  convert "$1" -crop "${w}x${h}+$(( X + (WIDTH - w) / 2 ))+$(( Y + (HEIGHT - h) / 2 ))" +repage \
    -filter point -resize '640x480!' "$1"
}

# x11_hold_until_exit PID KEY...: focuses the window and holds the keys until
# the game PID ends (at most 10 s); sets x11_status to its exit status, or to
# nothing. The game polls Escape between frames, and a pause can hold the
# frames a while. (Not in a $(...): only this shell can wait for the game.)
x11_hold_until_exit() {
  local pid=$1
  x11_status=""
  shift
  xdotool windowfocus --sync "$(x11_find_window)" 2>/dev/null
  xdotool keydown "$@"
  for _ in $(seq 1 1000); do
    if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; x11_status=$?; break; fi
    sleep 0.01
  done
  xdotool keyup "$@"
}

# x11_status_green FILE: green pixels of the status line in a snap; play is
# on screen when there are more than a few.
x11_status_green() {
  convert "$1" -crop 200x16+0+456 +repage -fx 'g>0.6 && r<0.4 && b<0.4 ? 1 : 0' \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0
}

# x11_start_play PID SHOT: space as a person presses it, until the play field
# shows in a snap saved as SHOT (at most 30 s). A press made while a loaded
# machine was still replacing the window finds no focus, so it focuses and
# presses again every 3 s. Returns 1 if the game ended or play never showed.
x11_start_play() {
  local pid=$1 shot=$2 tick
  for tick in $(seq 0 59); do
    if [ $((tick % 6)) -eq 0 ]; then
      xdotool windowfocus --sync "$(x11_find_window)" 2>/dev/null
      xdotool keydown space; sleep 0.1; xdotool keyup space
      sleep 3
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    x11_snap "$shot"
    [ "$(x11_status_green "$shot")" -gt 20 ] && return 0
    sleep 0.5
  done
  return 1
}
