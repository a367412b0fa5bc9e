#!/usr/bin/env bash
# The Windows packages under Wine and Xvfb. The zip, unpacked into a folder
# whose name has spaces and letters outside ASCII, plays from there. The
# installer, run silently (/S), puts the program, its data, the Start Menu
# shortcut and the uninstall entry in place; the installed game starts and
# ends with Escape; the silent uninstall leaves nothing of it behind.
# Usage: package.sh WINE_RUN ZIP SETUP.exe
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/x11_game.sh
. "$here/../support/x11_game.sh"
wine_run=$1
zip=$2
setup=$3
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/stderr" 2>/dev/null; exit 1; }

# play_and_quit EXE: the game's window shows a picture; Escape ends it with 0.
play_and_quit() {
  "$wine_run" "$1" >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  local window=""
  for _ in $(seq 1 600); do
    window=$(x11_find_window)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no game window from $1"
  sleep 1.5
  x11_snap "$work/shot.png" || fail "no screenshot"
  local colours
  colours=$(convert "$work/shot.png" -format '%k' info: 2>/dev/null)
  [ "${colours:-0}" -gt 16 ] || fail "the title screen is empty ($colours colours)"
  x11_hold_until_exit "$pid" Escape
  local status=$x11_status
  pid=""
  [ "${status:-1}" -eq 0 ] || fail "exit status ${status:-none} from $1"
  # Every picture and sound was found: nothing said about a missing file.
  [ ! -s "$work/stderr" ] || fail "unexpected output on stderr"
}

# --- the zip --------------------------------------------------------------------
folder="$work/Spiele für Groß und Klein"
mkdir -p "$folder"
unzip -q "$zip" -d "$folder" || fail "cannot unzip $zip"
exe=$(find "$folder" -name grumbo.exe | head -n 1)
[ -n "$exe" ] || fail "no grumbo.exe in the zip"
for file in README.txt LICENSE.txt data/title2.bmp data/intro.wav; do
  [ -f "$(dirname "$exe")/$file" ] || fail "no $file in the zip"
done
play_and_quit "$exe"
echo "zip: unpacked into '$(basename "$folder")', played, exit status 0"

# --- the installer -------------------------------------------------------------------
installed="$WINEPREFIX/drive_c/Program Files/grumbo"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/grumbo"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\grumbo'
"$wine_run" "$setup" /S >/dev/null 2>&1 || fail "the installer failed"
for file in grumbo.exe README.txt LICENSE.txt uninstall.exe data/title2.bmp data/grumbo_laugh2.wav; do
  [ -f "$installed/$file" ] || fail "not installed: $file"
done
[ -f "$menu/grumbo.lnk" ] || fail "no Start Menu shortcut"
"$wine_run" reg query "$key" /v UninstallString >"$work/reg" 2>&1 || fail "no uninstall entry"
grep -q 'uninstall.exe' "$work/reg" || fail "the uninstall entry names no uninstaller"
play_and_quit "$installed/grumbo.exe"
echo "installer: installed, shortcut and uninstall entry made, played, exit status 0"

# The uninstaller copies itself elsewhere and returns at once: wait for it.
"$wine_run" "$installed/uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller failed"
for _ in $(seq 1 300); do
  [ -e "$installed" ] || break
  sleep 0.1
done
[ ! -e "$installed" ] || fail "left behind: $(find "$installed" | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the Start Menu folder is left behind"
"$wine_run" reg query "$key" >/dev/null 2>&1 && fail "the uninstall entry is left behind"
echo "uninstaller: nothing left behind"
echo PASS
