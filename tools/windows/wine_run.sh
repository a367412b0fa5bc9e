#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest and the Windows tests:
#   wine_run.sh PROGRAM.exe [ARGS...]
# When the output is a pipe, Wine's output goes to temporary files and is
# shown once the program ends: Wine's helper processes keep any pipe they
# inherit open, and CTest would wait on them. The prefix is $WINEPREFIX, made by wine_prefix.sh, whose X
# display is used unless DISPLAY is set. Sound goes to a device that plays
# nothing unless ALSA_CONFIG_PATH says otherwise. The program's status is ours.
set -u
here=$(cd "$(dirname "$0")" && pwd)
export WINEDEBUG=${WINEDEBUG:--all}
export WINEARCH=win64
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=,winemenubuilder.exe=d}
export ALSA_CONFIG_PATH=${ALSA_CONFIG_PATH:-$here/null.asoundrc}
if [ -z "${DISPLAY:-}" ] && [ -f "${WINEPREFIX:-}/x-display" ]; then
  DISPLAY=$(cat "$WINEPREFIX/x-display")
  export DISPLAY
fi
# Output already bound for files (a test script reading it as it comes)
# holds no one up: it goes there directly.
if [ ! -p /dev/stdout ] && [ ! -p /dev/stderr ]; then
  exec wine "$@" </dev/null
fi
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
wine "$@" </dev/null >"$out" 2>"$err"
status=$?
cat "$out"
cat "$err" >&2
exit $status
