#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest and the Windows tests:
#   wine_run.sh PROGRAM.exe [ARGS...]
# Wine's output goes to temporary files and is shown once the program ends:
# Wine's helper processes keep any pipe they inherit open, and CTest would
# wait on them. The prefix is $WINEPREFIX (tools/windows/wine_prefix.sh
# makes it and starts its server). The program's status is ours.
set -u
export WINEDEBUG=${WINEDEBUG:--all}
export WINEARCH=win64
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=,winemenubuilder.exe=d}
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
wine "$@" </dev/null >"$out" 2>"$err"
status=$?
cat "$out"
cat "$err" >&2
exit $status
