#!/usr/bin/env bash
# Cross-builds the Windows console program with mingw-w64 and runs the
# unit tests and worked example 1 under wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v wine >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq g++-mingw-w64-x86-64 wine >/dev/null
fi
# groove-plan's CLI11 from a folder that holds only CLI11's headers, so the
# host's /usr/include stays off the mingw include path.
if [ ! -f /usr/include/CLI/CLI.hpp ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends libcli11-dev >/dev/null
fi
cli11="$root/build-windows/cli11-include"
mkdir -p "$cli11" && ln -sfn /usr/include/CLI "$cli11/CLI"
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DGROOVE_WARNINGS_AS_ERRORS=ON -DGROOVE_CLI11_INCLUDE_DIR="$cli11" >/dev/null
cmake --build build-windows -j

export WINEDEBUG=-all WINEPREFIX="$root/build-windows/wineprefix"
# A fresh prefix announces itself on the first run: make it before the
# test listing reads the programs' output.
wine wineboot --init >/dev/null 2>&1 || true
# The oracle suites compare with the C library's printf, and Windows'
# msvcrt printf is not C's in its flags: they are left out there.
GROOVE_REFERENCE_COUNT=2000 ctest --test-dir build-windows --output-on-failure -j 8 -E 'FormatOracle'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && printf '\n\nl\n\n' | wine "$root/build-windows/app/groove.exe" >console.txt)
if cmp -s "$work/CUTPATH.OUT" tests/golden/linear_defaults.out; then
  echo "windows worked example 1: table matches byte for byte"
else
  echo "windows worked example 1: table differs"; exit 1
fi

# groove-plan's cutpath format under wine: groove's worked files, through a
# file and through standard output.
(cd "$work" && wine "$root/build-windows/plan/groove-plan.exe" -f cutpath --step-x 0.0625 -o plan.out &&
  wine "$root/build-windows/plan/groove-plan.exe" -f cutpath >plan-stdout.out)
if cmp -s "$work/plan.out" tests/golden/linear_defaults.out &&
   cmp -s "$work/plan-stdout.out" tests/golden/angular_defaults.out; then
  echo "windows groove-plan -f cutpath: both worked files match byte for byte"
else
  echo "windows groove-plan -f cutpath: differs from the worked files"; exit 1
fi
