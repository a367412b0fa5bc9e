#!/usr/bin/env bash
# readme_example.sh SOURCE_DIR
# The README shows the first example in full: its copy must be the file.
set -u
source_dir=$1
copy=$(awk '/^<!-- examples\/sprite\/sprite.cpp/ { marked = 1; next }
            marked && /^```cpp$/ { inside = 1; next }
            inside && /^```$/ { exit }
            inside { print }' "$source_dir/README.md")
if [ -z "$copy" ]; then
  echo "FAIL: the README shows no copy of examples/sprite/sprite.cpp"
  exit 1
fi
if ! diff <(printf '%s\n' "$copy") "$source_dir/examples/sprite/sprite.cpp"; then
  echo "FAIL: the README's copy of examples/sprite/sprite.cpp differs from the file (above)"
  exit 1
fi
echo "the README's first program is examples/sprite/sprite.cpp"
