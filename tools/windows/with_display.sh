#!/usr/bin/env bash
# Runs a command on the X display of the Wine prefix $WINEPREFIX (made by
# wine_prefix.sh), for the Windows tests that look at the screen.
set -u
DISPLAY=$(cat "$WINEPREFIX/x-display") || exit 1
export DISPLAY
exec "$@"
