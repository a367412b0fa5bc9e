#!/usr/bin/env bash
# browser_test.sh SOURCE_DIR BUILD_DIR WORK_DIR
# Builds the browser target with this build's assets, makes the headless
# back end's pictures of the same moments, installs the pinned
# puppeteer-core into the build tree and plays the page in headless Chromium.
set -euo pipefail
source_dir=$1
build_dir=$2
work=$3
site=$build_dir/web-site
modules=$build_dir/web-test

GRUMBO_WEB_BUILD=$site GRUMBO_WEB_ASSETS=$build_dir/assets "$source_dir/tools/web.sh"

rm -rf "$work/headless"
mkdir -p "$work/headless"
"$build_dir/tools/replay/grumbo-replay" -d "$build_dir/assets" -o "$work/headless" \
  "$source_dir/tests/web/reference.replay"

# npm ci again only when the lockfile changed.
mkdir -p "$modules"
if ! cmp -s "$source_dir/tests/web/package-lock.json" "$modules/installed-lock.json"; then
  cp "$source_dir/tests/web/package.json" "$source_dir/tests/web/package-lock.json" "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
  cp "$source_dir/tests/web/package-lock.json" "$modules/installed-lock.json"
fi

node "$source_dir/tests/web/browser_test.mjs" --site "$site" --headless "$work/headless" \
  --modules "$modules/node_modules" --out "$work"
