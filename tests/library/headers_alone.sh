#!/usr/bin/env bash
# Every public header compiles on its own, as a user includes it: with only
# the include folder on the path (<grumbo/...>), C++17 and every warning an
# error. A header that names a type it does not define or include fails
# here; so does one whose code or comments name a constant (an upper-case
# name such as LOAD_BY_CELL) it does not define or include: the reader of
# the header must find it from there. A name written as a family (PLAT_ERR_*)
# and our own macros (GRUMBO_*) are not looked up.
# Usage: headers_alone.sh COMPILER INCLUDE_DIR HEADER...
set -u
compiler=$1
include_dir=$2
shift 2
failed=0
for header in "$@"; do
  if ! echo "#include <grumbo/$header>" |
       "$compiler" -std=c++17 -fsyntax-only -Wall -Wextra -Wpedantic -Werror \
                   -I"$include_dir" -x c++ -; then
    echo "FAIL: <grumbo/$header> does not compile on its own"
    failed=1
    continue
  fi
  names=$(grep -oE '\b[A-Z][A-Z0-9]*_[A-Z0-9_]*[A-Z0-9]\b\*?' "$include_dir/grumbo/$header" |
          grep -v -e '\*$' -e '^GRUMBO_' | sort -u)
  [ -n "$names" ] || continue
  if ! { echo "#include <grumbo/$header>"
         echo "void names_used() {"
         for name in $names; do echo "    (void)$name;"; done
         echo "}"; } |
       "$compiler" -std=c++17 -fsyntax-only -I"$include_dir" -x c++ -; then
    echo "FAIL: <grumbo/$header> names a constant it does not define or include"
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "$# headers compile on their own"
exit $failed
