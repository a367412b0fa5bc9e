#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows with MinGW-w64 into build-win/
# (grumbo.exe needs only the system's own DLLs), with the pictures and sounds
# made by the native build's asset generator.
#   tools/windows.sh            builds
#   tools/windows.sh test       builds, then runs the Windows tests under Wine
#   tools/windows.sh package    builds, then makes the zip and the installer
#   GRUMBO_WIN_BUILD            the folder to build into (default: build-win)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
win_dir=${GRUMBO_WIN_BUILD:-$root/build-win}

# The asset generator is a host tool: it runs in the native build (which
# also installs what is missing, the cross compiler and Wine included). The
# tests compare with the native headless pictures, made there too.
GRUMBO_TARGETS="assets grumbo-replay x11_picture_headless" "$root/tools/setup.sh" "$root/build"
assets=$root/build/assets
for tool in x86_64-w64-mingw32-g++-posix wine makensis; do
  if ! command -v "$tool" >/dev/null; then
    # Only where Debian offers no such package: the test run goes on without.
    if [ "${1:-}" = test ]; then echo "Windows tests skipped: $tool is not installed"; exit 0; fi
    echo "$tool is missing: run tools/setup.sh" >&2
    exit 1
  fi
done

cmake -S "$root" -B "$win_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRUMBO_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/tools/windows/mingw-w64-x86_64.cmake" \
  -DGRUMBO_WIN_ASSETS="$assets" -DGRUMBO_NATIVE_BUILD="$root/build" >/dev/null
cmake --build "$win_dir" -j "$(nproc)"

case ${1:-} in
  test)
    cd "$win_dir" && ctest --output-on-failure -j "$(nproc)"
    ;;
  package)
    cmake --build "$win_dir" --target package_windows
    ;;
esac
