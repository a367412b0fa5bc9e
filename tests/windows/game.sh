#!/usr/bin/env bash
# The real grumbo.exe under Wine and Xvfb, full screen: the title screen's
# pixels equal the headless back end's first title frame (where the story
# text and the fires do not move); Alt+Enter makes a window and covers the
# screen again; Space starts; clicks launch missiles (their count in the
# status line moves); another window taking the focus shows PAUSED and a
# click resumes; Escape ends with status 0; the sound, captured through ALSA, is not
# silent. Then once more with no sound device: the one line says so and the
# game plays.
# Usage: game.sh WINE_RUN GAME.exe ASSET_DIR REPLAY_TOOL
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/x11_game.sh
. "$here/../support/x11_game.sh"
wine_run=$1
game=$2
assets=$3
replay=$4
work=$(mktemp -d)
pid=""
other_pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/stderr" 2>/dev/null; exit 1; }

# The headless back end's first title frame.
printf '1 shot title.png\n1 key escape down\n' >"$work/title.replay"
"$replay" -d "$assets" -o "$work" "$work/title.replay" >/dev/null 2>&1 ||
  fail "no headless title frame"

# wait_game: the game's window within 60 s (Wine starts slowly on a busy machine).
wait_game() {
  for _ in $(seq 1 600); do
    [ -n "$(x11_find_window)" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# Story text and the fires move; the Grumbo and the ground below the text stand still.
static_part() { convert "$1" -crop 320x218+160+262 +repage "$2"; }
band_red() {
  convert "$1" -crop 320x30+160+225 +repage -fx 'r>0.6 && g<0.3 && b<0.3 ? 1 : 0' \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0
}

# --- with sound, captured to a file -------------------------------------------
ALSA_CONFIG_PATH=$here/../../tools/windows/file.asoundrc GRUMBO_ALSA_FILE=$work/sound.raw \
  "$wine_run" "$game" --data "$assets" >"$work/stdout" 2>"$work/stderr" &
pid=$!
wait_game || fail "no game window"
sleep 1.5
x11_snap "$work/shot_title.png" || fail "no screenshot"
static_part "$work/shot_title.png" "$work/got.png"
static_part "$work/title.png" "$work/want.png"
diff=$(compare -metric AE "$work/got.png" "$work/want.png" null: 2>&1)
echo "title: ${diff} pixels differ from the headless frame"
[ "$diff" = "0" ] || fail "the title screen differs from the headless frame"

# Alt+Enter: a 640 × 480 window (Wine draws its frame around it), and back.
alt_enter() {
  xdotool windowfocus --sync "$(x11_find_window)" 2>/dev/null
  xdotool keydown alt; sleep 0.1; xdotool key Return; sleep 0.1; xdotool keyup alt
  sleep 1.5
}
full=$(x11_window_size)
alt_enter
windowed=$(x11_window_size)
alt_enter
echo "alt+enter: $full, then $windowed, then $(x11_window_size)"
[ "${windowed%x*}" -lt 700 ] 2>/dev/null || fail "Alt+Enter made no 640 x 480 window"
[ "$(x11_window_size)" = "$full" ] || fail "a second Alt+Enter did not cover the screen again"

x11_start_play "$pid" "$work/shot_play.png" || fail "no play field after space"
echo "space: play shows"
sleep 3  # the level banner
# The count of missiles used, in the status line.
used_count() { convert "$1" -crop 40x16+125+456 +repage "$2"; }
x11_snap "$work/shot_before.png"
used_count "$work/shot_before.png" "$work/used_before.png"
for step in $(seq 1 6); do
  xdotool mousemove_relative -- $(( (step % 2) * 80 - 40 )) 15
  xdotool mousedown 1; sleep 0.2; xdotool mouseup 1
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null || fail "the game ended during play"
x11_snap "$work/shot_after.png"
used_count "$work/shot_after.png" "$work/used_after.png"
[ "$(compare -metric AE "$work/used_before.png" "$work/used_after.png" null: 2>&1)" != "0" ] ||
  fail "clicks launched no missile (the count of missiles used stayed)"
echo "clicks: the count of missiles used went up"

# Another window takes the focus: PAUSED; a click on the game resumes.
display -title grumbo-other -geometry 40x40+0+0 xc:gray &
other_pid=$!
other=$(x11_wait_window '^grumbo-other')
[ -n "$other" ] || fail "no second window"
xdotool windowfocus --sync "$other" 2>/dev/null
sleep 1.5
x11_snap "$work/shot_paused.png"
red=$(band_red "$work/shot_paused.png")
echo "focus elsewhere: $red red pixels of the notice"
[ "$red" -gt 100 ] || fail "no PAUSED notice while another window has the focus"
kill "$other_pid" 2>/dev/null
other_pid=""
xdotool windowfocus --sync "$(x11_find_window)" 2>/dev/null
xdotool mousemove 640 512 click 1
sleep 1.5
x11_snap "$work/shot_resumed.png"
red=$(band_red "$work/shot_resumed.png")
echo "after a click: $red red pixels of the notice"
[ "$red" -lt 20 ] || fail "still paused after a click"

x11_hold_until_exit "$pid" Escape
status=$x11_status
pid=""
[ -n "$status" ] || fail "still running 10 s after Escape"
[ "$status" -eq 0 ] || fail "exit status $status"
echo "escape: exit status 0"
peak=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/sound.raw" -n stat 2>&1 |
       awk '/Maximum amplitude/ {print $3}')
echo "captured sound: $(stat -c %s "$work/sound.raw") bytes, peak ${peak:-none}"
awk -v p="${peak:-0}" 'BEGIN { exit !(p > 0.05) }' || fail "the captured sound is silent"
grep -q 'no audio device' "$work/stderr" && fail "said no audio device with one"

# --- no sound device ------------------------------------------------------------
ALSA_CONFIG_PATH=$here/../../tools/windows/none.asoundrc \
  "$wine_run" "$game" --data "$assets" >"$work/stdout" 2>"$work/stderr" &
pid=$!
wait_game || fail "no game window without a sound device"
x11_start_play "$pid" "$work/shot_silent.png" || fail "no play field without a sound device"
x11_hold_until_exit "$pid" Escape
status=$x11_status
pid=""
[ "${status:-1}" -eq 0 ] || fail "exit status ${status:-none} without a sound device"
expected='grumbo: no audio device, playing without sound'
# The C library ends a line on stderr with CR LF on Windows.
[ "$(tr -d '\r' <"$work/stderr" | grep -cx "$expected")" -eq 1 ] ||
  fail "no one line about the sound device"
echo "no sound device: the one line, play, exit status 0"
echo PASS
