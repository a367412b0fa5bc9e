#!/usr/bin/env bash
# Under a real X server: a screenshot of the SDL window equals the headless
# PNG of the same picture, scaled as presenting scales it (nearest pixel,
# aspect kept, centred) — once after a flip and once after a palette change
# and drawing on the visible surface without a flip.
set -u
sdl_program=$1
headless_program=$2
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"

"$headless_program" expected1.png expected2.png || { echo "FAIL: headless picture"; exit 1; }

"$sdl_program" go1 go2 2>stderr &
pid=$!

# Up to 10 s, or PICTURE_WAIT_SECONDS (a program under Wine may start slowly).
wait_file() {
  local steps=$(( ${PICTURE_WAIT_SECONDS:-10} * 20 ))
  for _ in $(seq 1 "$steps"); do [ -e "$1" ] && return 0; sleep 0.05; done
  echo "FAIL: $1 never appeared"; cat stderr; exit 1
}

compare_shot() {  # expected.png name
  window=$(xdotool search --name '^display picture$' | head -n 1)
  [ -n "$window" ] || { echo "FAIL: no window"; exit 1; }
  sleep 0.2  # a few refreshes at 60 Hz
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root "shot_$2.png"
  # SDL's logical size: fit 640 × 480 inside the window, aspect kept, centred.
  read -r pw ph px py < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    if (640 / 480 > w / h) { s = w / 640; pw = w; ph = int(480 * s) }
    else { s = h / 480; ph = h; pw = int(640 * s) }
    printf "%d %d %d %d\n", pw, ph, int((w - pw) / 2), int((h - ph) / 2) }')
  convert "shot_$2.png" -crop "${pw}x${ph}+$((X + px))+$((Y + py))" +repage "got_$2.png"
  convert "$1" -filter point -resize "${pw}x${ph}!" "want_$2.png"
  diff=$(compare -metric AE "got_$2.png" "want_$2.png" null: 2>&1)
  total=$((pw * ph))
  echo "$2: window ${WIDTH}x${HEIGHT}+$X+$Y, picture ${pw}x${ph}, differing pixels: $diff of $total"
  # Exact at whole scales; at fractional ones allow the rounding seams.
  limit=$(( (pw % 640 == 0 && ph % 480 == 0) ? 0 : total / 100 ))
  [ "${diff%%.*}" -le "$limit" ] 2>/dev/null || { echo "FAIL: $2 differs"; exit 1; }
}

wait_file first.shown
compare_shot expected1.png first
touch go1
wait_file second.shown
compare_shot expected2.png second
touch go2
wait $pid
status=$?
[ $status -eq 0 ] || { echo "FAIL: picture program exited $status"; cat stderr; exit 1; }
echo "PASS"
