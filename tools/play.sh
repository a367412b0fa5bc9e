#!/usr/bin/env bash
# Sets up, builds and starts the game; it finds its generated assets next to
# itself. Options are passed on (./tools/play.sh --window --mute).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Only what playing needs: the program and its pictures and sounds.
GRUMBO_TARGETS="grumbo assets" "$root/tools/setup.sh"
exec "$root/build/grumbo" "$@"
