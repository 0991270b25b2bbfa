#!/usr/bin/env bash
# The README's commands where CLI11 is missing: the configure says in one
# line that groove-plan and its tests are left out, groove builds and writes
# worked example 1, and every other test passes. As root, CLI11's headers
# are hidden for real (an empty directory mounted over /usr/include/CLI in
# a mount namespace of this script's own); elsewhere the configure is told
# to act as if CLI11 were missing (CMAKE_DISABLE_FIND_PACKAGE_CLI11).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build-without-cli11
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
hide=(-DCMAKE_DISABLE_FIND_PACKAGE_CLI11=ON)
if [ "${1:-}" = --headers-hidden ]; then
  hide=()
elif [ "$(id -u)" = 0 ] && [ -d /usr/include/CLI ] && unshare -m true 2>/dev/null; then
  mkdir "$work/empty"
  status=0
  unshare -m bash -c 'mount --bind "$1" /usr/include/CLI && exec bash "$2" --headers-hidden' \
    hide "$work/empty" "$0" || status=$?
  exit "$status"
fi
if [ ${#hide[@]} = 0 ]; then
  echo "CLI11's headers hidden: /usr/include/CLI holds $(ls -A /usr/include/CLI | wc -l) files"
fi

rm -rf "$build"
cmake -S . -B "$build" "${hide[@]}" -DGROOVE_WARNINGS_AS_ERRORS=ON >/dev/null
# The README's commands, in this build directory.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >"$work/configure.txt" && cmake --build "$build" -j 8 >/dev/null
grep -E 'groove-plan' "$work/configure.txt"
grep -q '^--  *groove-plan and its tests left out: ' "$work/configure.txt" ||
  { echo "no configure message saying why groove-plan was left out"; exit 1; }
[ ! -e "$build/groove-plan/groove-plan" ] || { echo "groove-plan was built without CLI11"; exit 1; }
(cd "$work" && printf '\n\nl\n\n' | "$root/$build/groove/groove" >console.txt)
cmp -s "$work/CUTPATH.OUT" tests/golden/linear_defaults.out ||
  { echo "groove built without CLI11 wrote another table"; exit 1; }
ctest --test-dir "$build" --output-on-failure -j 4 >"$work/ctest.txt" 2>&1 || { cat "$work/ctest.txt"; exit 1; }
tail -n 3 "$work/ctest.txt"
echo "without CLI11: groove built and its table matches; the other tests pass"
