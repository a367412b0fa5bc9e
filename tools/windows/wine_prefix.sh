#!/usr/bin/env bash
# Makes a fresh Wine prefix for the Windows tests and keeps its server
# running, or stops it:
#   wine_prefix.sh start PREFIX     (new prefix, registry values, wineserver -p)
#   wine_prefix.sh stop PREFIX
# Without a window manager, Wine's X11 driver must manage its own windows
# and not use the take-focus protocol, or a window closes late and the focus
# never comes back. The ALSA files beside this script give Wine a silent
# sound device (null.asoundrc) or one that writes a file (file.asoundrc).
set -euo pipefail
action=$1
export WINEPREFIX=$2
export WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
case $action in
  start)
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineserver -p
    # wineboot's helpers hold every pipe they inherit: send them to files.
    wine wineboot --init </dev/null >"$WINEPREFIX/wineboot.log" 2>&1
    key='HKCU\Software\Wine\X11 Driver'
    for value in Managed UseTakeFocus; do
      wine reg add "$key" /v "$value" /t REG_SZ /d N /f </dev/null >>"$WINEPREFIX/wineboot.log" 2>&1
    done
    ;;
  stop)
    wineserver -k 2>/dev/null || true
    ;;
  *)
    echo "usage: wine_prefix.sh start|stop PREFIX" >&2
    exit 2
    ;;
esac
