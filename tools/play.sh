#!/usr/bin/env bash
# Sets up, builds and starts the game in the folder of its generated assets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Only what playing needs: the program and its pictures and sounds.
GRUMBO_TARGETS="grumbo assets" "$root/tools/setup.sh"
mkdir -p "$root/build/assets"
cd "$root/build/assets"
exec "$root/build/grumbo"
