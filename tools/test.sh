#!/usr/bin/env bash
# Sets up, builds and runs every test: first the normal build with g++
# (window tests under Xvfb, the installed tree and the Debian package
# included), then the Windows build with its tests under Wine, then a build
# with clang++, AddressSanitizer and UndefinedBehaviorSanitizer, so every run
# builds with both compilers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$root/tools/setup.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j "$jobs")

# The Windows build (MinGW-w64), its tests under Wine and Xvfb.
"$root/tools/windows.sh" test

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$root/tools/setup.sh" "$root/build-sanitize" -DGRUMBO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
(cd "$root/build-sanitize" && ctest --output-on-failure -j "$jobs" -LE x11)
