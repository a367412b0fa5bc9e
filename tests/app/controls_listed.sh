#!/usr/bin/env bash
# --help, the manual page and the README each name every control: the keys,
# the mouse, the volume keys and mute, the pause when the focus goes, and
# the gamepad's stick, d-pad and buttons.
# Usage: controls_listed.sh GAME SOURCE_DIR
set -u
game=$1
source=$2
help=$("$game" --help) || { echo "FAIL: --help"; exit 1; }
# The manual page as words: groff's escapes and requests taken out.
man=$(sed -e 's/\\-/-/g; s/\\ / /g; s/^\.[A-Z]* *//' "$source/tools/package/grumbo.6")
readme=$(sed -n '/^## Controls/,/^## How the layers fit/p' "$source/README.md")
controls=('Space' 'Escape' '[Mm]ouse' '[Ll]eft button' 'Alt\+Enter' 'Alt\+F4' "close button"
          '\+.{0,4}/.{0,4}-' '[Vv]olume' '[Mm]ute' 'focus' 'PAUSED - CLICK TO CONTINUE'
          '[Ss]tick' 'd-pad' '[Ss]outh button' 'trigger' 'Start' 'Back / Select')
missing=0
for doc in help man readme; do
  for control in "${controls[@]}"; do
    grep -Eq -- "$control" <<<"${!doc}" || { echo "FAIL: $doc does not name '$control'"; missing=1; }
  done
done
[ "$missing" -eq 0 ] && echo "every control in --help, the manual page and the README"
exit "$missing"
