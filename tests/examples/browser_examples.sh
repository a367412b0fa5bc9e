#!/usr/bin/env bash
# browser_examples.sh SOURCE_DIR BUILD_DIR
# Builds the browser site with the examples (tools/web.sh, into the same
# folder the game's browser test uses), installs the pinned puppeteer-core
# into the build tree as that test does, and opens the examples page and
# every example in headless Chromium.
set -euo pipefail
source_dir=$1
build_dir=$2
site=$build_dir/web-site
modules=$build_dir/web-test

GRUMBO_WEB_BUILD=$site GRUMBO_WEB_ASSETS=$build_dir/assets "$source_dir/tools/web.sh"

# npm ci again only when the lockfile changed.
mkdir -p "$modules"
if ! cmp -s "$source_dir/tests/web/package-lock.json" "$modules/installed-lock.json"; then
  cp "$source_dir/tests/web/package.json" "$source_dir/tests/web/package-lock.json" "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
  cp "$source_dir/tests/web/package-lock.json" "$modules/installed-lock.json"
fi

node "$source_dir/tests/examples/browser_examples.mjs" --site "$site" \
  --examples "$source_dir/examples" --modules "$modules/node_modules"
