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
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DGROOVE_WARNINGS_AS_ERRORS=ON >/dev/null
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
