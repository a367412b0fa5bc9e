#!/usr/bin/env bash
# The installed tree, moved: install into a temporary prefix, move the whole
# tree elsewhere and, from /, check its files and its command line, let it
# name every folder it tried when its data is gone, and play it under the X
# server: it finds its data, shows the title in a 640 × 480 window
# (--window), and Escape ends it with status 0.
# Usage: relocated.sh BUILD_DIR VERSION DATA_FILE...
set -u
build=$1
version=$2
shift 2
data_files=("$@")
. "$(dirname "$0")/../support/x11_game.sh"
tmp=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; [ -f "$tmp/stderr" ] && cat "$tmp/stderr"; exit 1; }
unset GRUMBO_DATA

# The game alone: the library has its own tests (tests/library).
cmake --install "$build" --prefix "$tmp/prefix" --component game >/dev/null || fail "install"
mv "$tmp/prefix" "$tmp/moved"
top=$tmp/moved
game=$top/bin/grumbo
cd /

# The files of the tree.
expected=(bin/grumbo share/applications/grumbo.desktop share/man/man6/grumbo.6
          share/doc/grumbo/README.md share/doc/grumbo/copyright)
for name in "${data_files[@]}"; do expected+=("share/grumbo/$name"); done
for size in 48 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/grumbo.png"); done
# Every picture the installed README links to lies where the link points.
pictures=$(grep -o '](docs/images/[^)]*)' "$top/share/doc/grumbo/README.md" | sed 's/^](//; s/)$//' | sort -u)
[ -n "$pictures" ] || fail "the installed README links no pictures"
for picture in $pictures; do expected+=("share/doc/grumbo/$picture"); done
for file in "${expected[@]}"; do [ -f "$top/$file" ] || fail "no $file in the installed tree"; done
[ "$(find "$top" -type f | wc -l)" -eq "${#expected[@]}" ] || fail "unexpected files: $(find "$top" -type f)"
for size in 48 128 256; do
  got=$(identify -format '%wx%h' "$top/share/icons/hicolor/${size}x${size}/apps/grumbo.png")
  [ "$got" = "${size}x${size}" ] || fail "the ${size} px icon is $got"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$top/share/applications/grumbo.desktop" || fail "desktop entry"
fi
echo "installed tree: ${#expected[@]} files"

# The command line.
[ "$("$game" --version)" = "grumbo $version" ] || fail "--version says '$("$game" --version)'"
help=$("$game" --help) || fail "--help exit status"
[[ $help == "Usage: grumbo [OPTION]..."* ]] || fail "--help: $help"
# The manual page names every option the help lists.
for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
  grep -q -- "${option//-/\\\\-}" "$top/share/man/man6/grumbo.6" || fail "the manual page lacks $option"
done
for args in "--no-such-option" "--data" "--window=yes" "stray"; do
  # shellcheck disable=SC2086  # one or two words
  "$game" $args >"$tmp/stdout" 2>"$tmp/stderr"
  status=$?
  [ "$status" -eq 2 ] || fail "'$args' exits $status"
  [ ! -s "$tmp/stdout" ] && grep -q "^Usage: grumbo" "$tmp/stderr" || fail "'$args': no usage on stderr"
done
echo "command line: --version, --help, wrong options (status 2) as expected"

# With its data gone, it names every folder it tried, on one line, status 1.
mkdir "$tmp/empty"
mv "$top/share/grumbo" "$tmp/hidden"
(cd "$tmp/empty" && "$game" >"$tmp/stdout" 2>"$tmp/stderr")
status=$?
mv "$tmp/hidden" "$top/share/grumbo"
cat "$tmp/stderr"
[ "$status" -eq 1 ] || fail "without data: status $status"
[ "$(wc -l <"$tmp/stderr")" -eq 1 ] || fail "without data: more than one line"
for folder in "$top/share/grumbo" "$top/bin/assets" "$tmp/empty"; do
  grep -qF "$folder" "$tmp/stderr" || fail "without data: $folder not named"
done

# Played from /: its data found, the title shown, Escape ends it.
"$game" --window --mute 2>"$tmp/stderr" &
pid=$!
[ -n "$(x11_wait_window)" ] || fail "no window titled 'Lumo Game Console'"
sleep 2
size=$(x11_window_size)
[ "$size" = "640x480" ] || fail "--window: the window is $size"
x11_snap "$tmp/title.png" || fail "no screenshot"
colours=$(convert "$tmp/title.png" -format '%k' info:)
echo "title screen in a $size window: $colours colours"
# The title's pictures bring dozens of colours; text alone only a few.
[ "$colours" -gt 16 ] || fail "the title screen shows no pictures"
x11_hold_until_exit "$pid" Escape
[ -n "$x11_status" ] || fail "still running 10 s after Escape"
pid=""
echo "Escape: exit status $x11_status"
[ "$x11_status" -eq 0 ] || fail "exit status $x11_status"
