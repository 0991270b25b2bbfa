#!/usr/bin/env bash
# The README's build-and-run command where GoogleTest and Google Benchmark
# are not to be found (Python is then not looked for): CMake is told not to
# look for their packages and the GoogleTest source lookup points at an
# empty directory.
# The configure must say why the tests were left out, the build must give
# the program, the README's test command must still succeed (there is
# nothing to run), and the program must write worked example 1's table.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build="build-without-test-tools"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/no-googletest"
rm -rf "$build"
cmake -S . -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DGROOVE_GOOGLETEST_SOURCE_DIR="$work/no-googletest" -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DGROOVE_WARNINGS_AS_ERRORS=ON >/dev/null
# The README's commands, in this build directory.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >"$work/configure.txt" && cmake --build "$build" -j 8 >/dev/null
grep -E 'left out' "$work/configure.txt"
grep -q '^--  *Tests left out: GoogleTest not found' "$work/configure.txt" ||
  { echo "no configure message saying why the tests were left out"; exit 1; }
ctest --test-dir "$build" --output-on-failure -j 4 >"$work/ctest.txt" 2>&1 || { cat "$work/ctest.txt"; exit 1; }
grep -q 'No tests were found' "$work/ctest.txt" || { cat "$work/ctest.txt"; exit 1; }
(cd "$work" && printf '\n\nl\n\n' | "$root/$build/groove/groove" >console.txt)
cmp -s "$work/CUTPATH.OUT" tests/golden/linear_defaults.out ||
  { echo "the program built without the test tools wrote another table"; exit 1; }
echo "without test tools: the program built and its table matches; ctest found no tests"
