#!/usr/bin/env bash
# Makes a fresh Wine prefix for the Windows tests, with its own Xvfb and a
# server that stays up between tests, or stops both:
#   wine_prefix.sh start PREFIX   (Xvfb, new prefix, registry values, wineserver -p)
#   wine_prefix.sh stop PREFIX
# The X display's name is left in PREFIX/x-display for tools/windows/wine_run.sh.
# Without a window manager, Wine's X11 driver must manage its own windows
# and not use the take-focus protocol, or a window closes late and the focus
# never comes back.
set -euo pipefail
action=$1
export WINEPREFIX=$2
export WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
here=$(cd "$(dirname "$0")" && pwd)
# A sound device that plays nothing, so nothing reaches a real card.
export ALSA_CONFIG_PATH=$here/null.asoundrc

stop() {
  if [ -d "$WINEPREFIX" ]; then
    wineserver -k 2>/dev/null || true
    if [ -f "$WINEPREFIX/x-pid" ]; then
      kill "$(cat "$WINEPREFIX/x-pid")" 2>/dev/null || true
      rm -f "$WINEPREFIX/x-pid"
    fi
  fi
}

case $action in
  start)
    stop
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    # Xvfb picks a free display and says which on the descriptor it is given;
    # its own output goes nowhere, so no one waits on it.
    exec 3>"$WINEPREFIX/x-display"
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
      </dev/null >/dev/null 2>&1 &
    echo $! >"$WINEPREFIX/x-pid"
    exec 3>&-
    for _ in $(seq 1 100); do [ -s "$WINEPREFIX/x-display" ] && break; sleep 0.1; done
    [ -s "$WINEPREFIX/x-display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=:$(head -n 1 "$WINEPREFIX/x-display")
    echo "$DISPLAY" >"$WINEPREFIX/x-display"
    wineserver -p </dev/null >/dev/null 2>&1
    # wineboot's helpers hold every pipe they inherit: send them to a file.
    wine wineboot --init </dev/null >"$WINEPREFIX/wineboot.log" 2>&1
    key='HKCU\Software\Wine\X11 Driver'
    for value in Managed UseTakeFocus; do
      wine reg add "$key" /v "$value" /t REG_SZ /d N /f </dev/null >>"$WINEPREFIX/wineboot.log" 2>&1
    done
    echo "Wine prefix $WINEPREFIX on display $DISPLAY"
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: wine_prefix.sh start|stop PREFIX" >&2
    exit 2
    ;;
esac
