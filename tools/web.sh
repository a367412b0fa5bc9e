#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (the page, grumbo.js,
# grumbo.wasm and grumbo.data, the web app manifest, its icons and the
# service worker that keeps them for offline play) and the library's examples
# into build-web/examples/ (a page each, listed on examples/index.html);
# `tools/web.sh serve` then serves them on http://127.0.0.1:8000/.
#   GRUMBO_WEB_BUILD   the folder to build into (default: build-web)
#   GRUMBO_WEB_ASSETS  a folder of generated assets to package; without it the
#                      native build (build/) makes them with its host tool,
#                      and the icons too
#   GRUMBO_WEB_ICONS   the folder of the manifest's icons (default: web-icons
#                      beside the assets folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web_dir=${GRUMBO_WEB_BUILD:-$root/build-web}
# Debian's Emscripten tools look for their JavaScript modules here.
export NODE_PATH=/usr/share/nodejs

assets=${GRUMBO_WEB_ASSETS:-}
if [ -z "$assets" ]; then
  # The asset generator is a host tool: it runs in the native build (which
  # also installs what is missing, Emscripten included).
  GRUMBO_TARGETS="assets web_icons" "$root/tools/setup.sh" "$root/build"
  assets=$root/build/assets
fi
icons=${GRUMBO_WEB_ICONS:-$(dirname "$assets")/web-icons}
command -v emcmake >/dev/null || { echo "emscripten is missing: run tools/setup.sh" >&2; exit 1; }
emcmake cmake -S "$root" -B "$web_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRUMBO_WERROR=ON \
  -DGRUMBO_WEB_ASSETS="$assets" -DGRUMBO_WEB_ICONS="$icons" >/dev/null
cmake --build "$web_dir" -j "$(nproc)"

if [ "${1:-}" = "serve" ]; then
  echo "Serving grumbo on http://127.0.0.1:8000/ and its examples on http://127.0.0.1:8000/examples/ (Ctrl+C stops)"
  exec python3 -m http.server 8000 --bind 127.0.0.1 --directory "$web_dir"
fi
