#!/usr/bin/env bash
# Installs the Debian packages the build needs (when missing), then configures
# and builds into build/ (or the folder given as $1, with extra cmake options
# after it). GRUMBO_TARGETS, when set, names the targets to build instead of all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$root/build}
shift || true

packages=(cmake g++ ninja-build pkg-config libsdl2-dev libgtest-dev googletest
          libbenchmark-dev libpng-dev xvfb xauth xdotool x11-utils openbox imagemagick sox
          clang libclang-rt-14-dev dpkg-dev file lintian desktop-file-utils
          emscripten chromium doxygen wine wine64 g++-mingw-w64-x86-64-posix nsis zip)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
    || missing+=("$package")
done
# The browser test's driver runs on node and comes from npm; any node will do.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "These Debian packages are missing: ${missing[*]}" >&2
      echo "Install them as root (apt-get install ${missing[*]}) and run this again." >&2
      exit 1
    fi
    sudo_cmd="sudo"
  fi
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRUMBO_WERROR=ON "$@" >/dev/null
if [ -n "${GRUMBO_TARGETS:-}" ]; then
  # shellcheck disable=SC2086  # a list of target names
  cmake --build "$build_dir" -j "$(nproc)" --target $GRUMBO_TARGETS
else
  cmake --build "$build_dir" -j "$(nproc)"
fi
