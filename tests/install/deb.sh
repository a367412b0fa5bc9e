#!/usr/bin/env bash
# The Debian package: made with cpack, unpacked with dpkg-deb -x into a
# temporary root. Checks its file list, its fields and run-time Depends, the
# unpacked program's --version and that it finds its data in the unpacked
# tree; runs lintian when it is installed (no errors allowed).
# Usage: deb.sh BUILD_DIR VERSION DATA_FILE...
set -u
build=$1
version=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 \
  || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$tmp/out/grumbo_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$tmp/out")"

expected=(./usr/games/grumbo ./usr/share/applications/grumbo.desktop
          ./usr/share/man/man6/grumbo.6.gz ./usr/share/doc/grumbo/README.md
          ./usr/share/doc/grumbo/copyright ./usr/share/doc/grumbo/changelog.gz)
for name in "$@"; do expected+=("./usr/share/grumbo/$name"); done
for size in 48 128 256; do expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/grumbo.png"); done
# The pictures the README links to, beside it.
for picture in $(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/grumbo/README.md |
                 grep -o '](docs/images/[^)]*)' | sed 's/^](//; s/)$//' | sort -u); do
  expected+=("./usr/share/doc/grumbo/$picture")
done
diff <(printf '%s\n' "${expected[@]}" | sort) \
     <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort) || fail "file list"
echo "files: ${#expected[@]} as expected"

for field in Package:grumbo Version:$version Section:games; do
  [ "$(dpkg-deb -f "$deb" "${field%%:*}")" = "${field#*:}" ] || fail "field ${field%%:*}"
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -q "libsdl2-2.0-0" <<<"$depends" || fail "SDL2's run-time library is not a dependency"
grep -q -- "-dev" <<<"$depends" && fail "a development package is a dependency"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] && [ -n "$(dpkg-deb -f "$deb" Description)" ] \
  || fail "no maintainer or description"

dpkg-deb -x "$deb" "$tmp/root"
game=$tmp/root/usr/games/grumbo
[ "$("$game" --version)" = "grumbo $version" ] || fail "--version of the unpacked program"
# Without a display it stops at the display, after finding its data in the
# unpacked tree; a --data folder without the game's files is reported first.
mkdir "$tmp/nothing"
(cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u GRUMBO_DATA \
   "$game" --data "$tmp/nothing" 2>"$tmp/stderr")
cat "$tmp/stderr"
grep -qF "$tmp/nothing (--data) holds none of the game's files; using $tmp/root/usr/share/grumbo" \
  "$tmp/stderr" && grep -q "display" "$tmp/stderr" || fail "the unpacked program's data"

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" 2>&1 | grep -v "running with root privileges"
  [ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian reports errors"
  echo "lintian: no errors"
else
  echo "lintian is not installed: not run"
fi
