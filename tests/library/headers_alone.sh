#!/usr/bin/env bash
# Every public header compiles on its own, as a user includes it: with only
# the include folder on the path (<grumbo/...>), C++17 and every warning an
# error. A header that names a type or a constant it does not define or
# include fails here.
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
  fi
done
[ $failed -eq 0 ] && echo "$# headers compile on their own"
exit $failed
