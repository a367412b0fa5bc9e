#!/usr/bin/env bash
# Figures for presenting and pacing: starts its own Xvfb (with software
# OpenGL), runs the game there with --stats, measures the CPU use of the game
# and of the X server on the title screen and in play (the mouse sweeping and
# firing), then ends it with Escape and prints the frame statistics.
# Usage: present_figures.sh GAME ASSET_DIR [PLAY_SECONDS] [TITLE_SECONDS] [SIZE]
# Extra options for the game come from GRUMBO_ARGS (e.g. "--present cpu").
set -u
game=$(realpath "$1")
assets=$2
play_seconds=${3:-20}
title_seconds=${4:-10}
size=${5:-1280x1024}
display_number=140
while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
  display_number=$((display_number + 1))
done
Xvfb ":$display_number" -screen 0 "${size}x24" +extension GLX -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null' EXIT
export DISPLAY=":$display_number"
# A loaded machine can take several seconds to start the server.
for _ in $(seq 1 300); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "present_figures: Xvfb :$display_number did not start" >&2; exit 1; }

cd "$assets" || exit 1
# shellcheck disable=SC2086  # options as words
SDL_AUDIODRIVER=dummy "$game" --stats ${GRUMBO_ARGS:-} >/tmp/present_figures.$$ 2>&1 &
pid=$!
find_window() { xdotool search --onlyvisible --name '^Lumo Game Console$' 2>/dev/null | tail -n 1; }
for _ in $(seq 1 100); do [ -n "$(find_window)" ] && break; sleep 0.1; done
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  echo "present_figures: the game ended at start-up:" >&2
  cat /tmp/present_figures.$$ >&2
  exit 1
fi

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
# cpu_over SECONDS ACTION...: CPU of the game and of the server while ACTION runs.
cpu_over() {
  local seconds=$1; shift
  local g0 x0 start g1 x1 ms
  g0=$(ticks "$pid"); x0=$(ticks "$xvfb"); start=$(date +%s%N)
  "$@" "$seconds"
  g1=$(ticks "$pid"); x1=$(ticks "$xvfb"); ms=$(( ($(date +%s%N) - start) / 1000000 ))
  awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v hz="$hz" -v ms="$ms" 'BEGIN {
    printf "game %.1f%%, X server %.1f%%, together %.1f%% of one core over %d ms\n",
      g * 100000 / hz / ms, x * 100000 / hz / ms, (g + x) * 100000 / hz / ms, ms }'
}
idle() { sleep "$1"; }
fire() {
  local end=$(( $(date +%s) + $1 )) step=0
  while [ "$(date +%s)" -lt "$end" ]; do
    step=$((step + 1))
    xdotool mousemove_relative -- $(( (step % 8 < 4) ? 40 : -40 )) 0
    xdotool click 1
    sleep 0.5
  done
}

echo "title: $(cpu_over "$title_seconds" idle)"
xdotool windowfocus --sync "$(find_window)" 2>/dev/null
xdotool keydown space; sleep 0.1; xdotool keyup space
sleep 4   # the level's transition and banner
echo "play:  $(cpu_over "$play_seconds" fire)"
xdotool windowfocus --sync "$(find_window)" 2>/dev/null
xdotool keydown Escape
for _ in $(seq 1 1000); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
xdotool keyup Escape
wait "$pid"
cat /tmp/present_figures.$$
rm -f /tmp/present_figures.$$
