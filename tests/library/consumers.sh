#!/usr/bin/env bash
# The library from a user's side. Gets the library one of three ways:
#   prefix SOURCE BUILD   cmake --install of the build's library into a temporary prefix
#   deb    SOURCE BUILD   the libgrumbo-dev package made by cpack, unpacked (and lintian)
#   shared SOURCE         another project adds the source tree with add_subdirectory
#                         and BUILD_SHARED_LIBS=ON: only the library is built, a
#                         program of the project links grumbo::headless and runs;
#                         then the library is installed
# then, against it: every examples/*/ project built with its own CMakeLists.txt
# (find_package, the SDL2 library), and every example with its headless
# check (tests/examples/<name>_check.cpp) linked against grumbo::headless and
# run: it must end with status 0. The small program in consumer/ goes with
# them, and is also built and run through pkg-config.
set -u
mode=$1
source=$(cd "$2" && pwd)
build=${3:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
quiet() {  # runs a command, showing its output only when it fails
  "$@" >"$tmp/log" 2>&1 || { cat "$tmp/log"; return 1; }
}
now_ms() { date +%s%3N; }
cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Release)
command -v ninja >/dev/null || cmake_args=(-DCMAKE_BUILD_TYPE=Release)

# Projects: name, folder, headless check (or none).
names=() folders=() checks=()
add_project() {
  names+=("$1") folders+=("$2")
  if [ -f "$3" ]; then checks+=("$3"); else checks+=(""); fi
}
for folder in "$source"/examples/*/; do
  name=$(basename "$folder")
  [ -f "$folder/CMakeLists.txt" ] && [ -f "$folder/$name.cpp" ] || continue
  add_project "$name" "${folder%/}" "$source/tests/examples/${name}_check.cpp"
done
add_project consumer "$source/tests/library/consumer" "$source/tests/library/consumer/consumer_check.cpp"

start=$(now_ms)
case $mode in
  prefix)
    prefix=$tmp/prefix
    quiet cmake --install "$build" --prefix "$prefix" --component dev || fail "install"
    ;;
  deb)
    quiet cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" -D CPACK_COMPONENTS_ALL=dev \
      || fail "cpack"
    deb=$(ls "$tmp"/out/libgrumbo-dev_*.deb 2>/dev/null) || fail "no libgrumbo-dev package: $(ls "$tmp/out")"
    dpkg-deb -x "$deb" "$tmp/root" || fail "unpack"
    prefix=$tmp/root/usr
    for field in Package:libgrumbo-dev Section:libdevel; do
      [ "$(dpkg-deb -f "$deb" "${field%%:*}")" = "${field#*:}" ] || fail "field ${field%%:*}"
    done
    for file in include/grumbo/grumbo.h include/grumbo/gfx/display.h \
                share/doc/libgrumbo-dev/copyright share/doc/libgrumbo-dev/changelog.gz; do
      [ -f "$prefix/$file" ] || fail "no /usr/$file in the package"
    done
    for i in "${!names[@]}"; do
      [[ ${folders[$i]} == "$source/examples/"* ]] || continue
      file=share/doc/libgrumbo-dev/examples/${names[$i]}/${names[$i]}.cpp
      [ -f "$prefix/$file" ] || fail "no /usr/$file in the package"
    done
    if command -v lintian >/dev/null; then
      lintian --fail-on error "$deb" 2>&1 | grep -v "running with root privileges"
      [ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian reports errors"
      echo "lintian: no errors"
    fi
    ;;
  shared)
    mkdir "$tmp/outer"
    cat >"$tmp/outer/CMakeLists.txt" <<OUTER
cmake_minimum_required(VERSION 3.20)
project(outer CXX)
add_subdirectory("$source" grumbo)
add_executable(consumer_headless "$source/tests/library/consumer/consumer.cpp"
                                 "$source/tests/library/consumer/consumer_check.cpp")
target_link_libraries(consumer_headless PRIVATE grumbo::headless)
OUTER
    # Unoptimised: the library is compiled here from scratch.
    quiet cmake -S "$tmp/outer" -B "$tmp/outer-build" "${cmake_args[@]}" -DCMAKE_BUILD_TYPE= -DBUILD_SHARED_LIBS=ON \
      -DGRUMBO_INSTALL=ON || fail "configure the outer project"
    quiet cmake --build "$tmp/outer-build" || fail "build the library inside another project"
    for made in grumbo/grumbo grumbo/tools/assetgen/assetgen grumbo/tests; do
      [ -e "$tmp/outer-build/$made" ] && fail "the outer project built $made"
    done
    # The targets as the outer project links them, without installing.
    (cd "$tmp" && timeout 120 "$tmp/outer-build/consumer_headless" >"$tmp/run.log" 2>&1) \
      || { cat "$tmp/run.log"; fail "the outer project's program"; }
    echo "add_subdirectory: only the library built; the outer project's program checked"
    prefix=$tmp/prefix
    quiet cmake --install "$tmp/outer-build" --prefix "$prefix" || fail "install"
    so=$(ls "$prefix"/lib*/libgrumbo.so.1 2>/dev/null) || fail "no libgrumbo.so.1"
    readelf -d "$so" | grep -q 'SONAME.*\[libgrumbo\.so\.1\]' || fail "soname"
    # Every symbol the library exports is a name its headers declare (the
    # standard library's own templates aside).
    leaked=()
    while read -r symbol; do
      base=${symbol%%(*}
      # The standard library's templates, made here for our own use.
      [[ $base == *std::* || $base == *__gnu_cxx::* ]] && continue
      base=${base##*::}  # a member: its own name (a destructor's without the ~)
      base=${base#\~}
      grep -rqw -- "$base" "$prefix/include/grumbo" || leaked+=("$symbol")
    done < <(nm -DC --defined-only "$so" | awk '$2 ~ /^[TDBRVW]$/ {$1=""; $2=""; sub(/^  /, ""); print}' |
             grep -v -e '^typeinfo' -e '^vtable' -e '^operator' \
                     -e '^_init$' -e '^_fini$' -e '^_edata$' -e '^_end$' -e '^__bss_start$')
    [ ${#leaked[@]} -eq 0 ] || fail "exported but not public: ${leaked[*]}"
    nm -DC --defined-only "$so" | grep -qw "display_init(int, int, int)" || fail "display_init is not exported"
    echo "libgrumbo.so.1 exports $(nm -D --defined-only "$so" | wc -l) symbols, all public"
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "library ready ($mode) in $(( $(now_ms) - start )) ms:" \
     "$(du -sk "$prefix/include/grumbo" | cut -f1) KB of headers," \
     "$(du -skc "$prefix"/lib*/libgrumbo*.* | tail -1 | cut -f1) KB of libraries"
export CMAKE_PREFIX_PATH=$prefix
export PKG_CONFIG_PATH=$(ls -d "$prefix"/lib*/pkgconfig | head -1)

# Projects as a user builds them, each on its own with its own
# CMakeLists.txt (the SDL2 library; built, not run): all of them against the
# installed prefix, the first one against the package and the shared build.
alone=1
[ "$mode" = prefix ] && alone=${#names[@]}
for (( i = 0; i < alone; i++ )); do
  start=$(now_ms)
  quiet cmake -S "${folders[$i]}" -B "$tmp/alone-${names[$i]}" "${cmake_args[@]}" \
    || fail "configure ${names[$i]}"
  quiet cmake --build "$tmp/alone-${names[$i]}" || fail "build ${names[$i]}"
  echo "${names[$i]}: configured and built on its own in $(( $(now_ms) - start )) ms"
done

# The rest in one go: each project's own CMakeLists.txt, added as a folder,
# and each example with its check on the headless library.
mkdir "$tmp/all"
{
  echo "cmake_minimum_required(VERSION 3.20)"
  echo "project(consumers CXX)"
  echo "find_package(grumbo 1.0 REQUIRED COMPONENTS headless)"
  for i in "${!names[@]}"; do
    [ "$i" -lt "$alone" ] || echo "add_subdirectory(\"${folders[$i]}\" ${names[$i]})"
    if [ -n "${checks[$i]}" ]; then
      echo "add_executable(${names[$i]}_headless \"${folders[$i]}/${names[$i]}.cpp\" \"${checks[$i]}\")"
      echo "target_link_libraries(${names[$i]}_headless PRIVATE grumbo::headless)"
    fi
  done
} >"$tmp/all/CMakeLists.txt"
start=$(now_ms)
quiet cmake -S "$tmp/all" -B "$tmp/all-build" "${cmake_args[@]}" || fail "configure the projects"
quiet cmake --build "$tmp/all-build" || fail "build the projects"
extra=$(( ${#names[@]} - alone ))
echo "the headless checks$([ $extra -gt 0 ] && echo " and $extra more projects") built in $(( $(now_ms) - start )) ms"

failed=0
for i in "${!names[@]}"; do
  if [ -z "${checks[$i]}" ]; then
    echo "${names[$i]}: no headless check"
    continue
  fi
  mkdir "$tmp/run-${names[$i]}"
  if (cd "$tmp/run-${names[$i]}" && timeout 120 "$tmp/all-build/${names[$i]}_headless" >"$tmp/run.log" 2>&1); then
    echo "${names[$i]}: headless check passed"
  else
    cat "$tmp/run.log"
    echo "FAIL: ${names[$i]}: headless check (status $?)"
    failed=1
  fi
done

# pkg-config, with nothing but the compiler.
consumer=$source/tests/library/consumer
compiler=${CXX:-c++}
# shellcheck disable=SC2046  # pkg-config prints a list of flags
quiet "$compiler" -o "$tmp/pc_consumer" "$consumer/consumer.cpp" $(pkg-config --cflags --libs grumbo) \
  || fail "build with pkg-config grumbo"
# shellcheck disable=SC2046
quiet "$compiler" -o "$tmp/pc_consumer_headless" "$consumer/consumer.cpp" "$consumer/consumer_check.cpp" \
  $(pkg-config --cflags --libs grumbo-headless) || fail "build with pkg-config grumbo-headless"
# A shared library outside the system's folders is found as users find it.
libdir=$(dirname "$PKG_CONFIG_PATH")
(cd "$tmp" && LD_LIBRARY_PATH=$libdir timeout 120 "$tmp/pc_consumer_headless" >"$tmp/run.log" 2>&1) \
  || { cat "$tmp/run.log"; fail "the pkg-config build's headless check"; }
echo "pkg-config: built and checked"

# Both back ends in one program: CMake refuses, naming the property.
if [ "$mode" = prefix ]; then
  mkdir "$tmp/both"
  cat >"$tmp/both/CMakeLists.txt" <<BOTH
cmake_minimum_required(VERSION 3.20)
project(both CXX)
find_package(grumbo 1.0 REQUIRED COMPONENTS grumbo headless)
add_executable(both "$consumer/consumer.cpp")
target_link_libraries(both PRIVATE grumbo::grumbo grumbo::headless)
BOTH
  cmake -S "$tmp/both" -B "$tmp/both-build" "${cmake_args[@]}" >"$tmp/log" 2>&1 \
    && fail "a program linked with both back ends was configured"
  grep -q GRUMBO_BACK_END "$tmp/log" || { cat "$tmp/log"; fail "no word on the two back ends"; }
  echo "both back ends in one program: refused"
fi
exit $failed
