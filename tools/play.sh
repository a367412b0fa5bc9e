#!/usr/bin/env bash
# Sets up, builds and starts the game in the folder of its generated assets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
mkdir -p "$root/build/assets"
cd "$root/build/assets"
exec "$root/build/grumbo"
