#!/usr/bin/env bash
# clang-format and clang-tidy over the project's own code: the library,
# the programs, the geometry, the platform layer, the tests, the benchmarks
# and the fuzz targets.
# Usage: .ci/lint.sh BUILD_DIR (configured with compile commands)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
clang-format --dry-run -Werror $(git ls-files '*.cpp' '*.hpp')
echo "clang-format: clean"
# The Windows back ends are checked by the cross build, not here.
sources=$(git ls-files ':(glob)conio/*.cpp' ':(glob)groove/*.cpp' ':(glob)platform/*.cpp' \
                       ':(glob)platform/posix/*.cpp' ':(glob)geometry/*.cpp' ':(glob)groove-plan/*.cpp' \
                       ':(glob)block_output/*.cpp' ':(glob)tests/*.cpp' ':(glob)bench/*.cpp')
# Only what this build compiles (the ALSA device or the benchmarks may be
# left out).
sources=$(for file in $sources; do grep -q "\"$PWD/$file\"" "$build/compile_commands.json" && echo "$file"; done)
if ! printf '%s\n' $sources | xargs -P 4 -n 4 clang-tidy -p "$build" --quiet \
       >"$build/clang-tidy.log" 2>&1; then
  cat "$build/clang-tidy.log"
  exit 1
fi
# The fuzz targets are built only by the fuzz preset; they need no more
# than the project's include folders and the build's generated one, so they
# are checked with those.
if ! clang-tidy --quiet $(git ls-files ':(glob)fuzz/*.cpp') -- -std=c++20 -I. -Itests -I"$build/generated" \
       >"$build/clang-tidy-fuzz.log" 2>&1; then
  cat "$build/clang-tidy-fuzz.log"
  exit 1
fi
echo "clang-tidy: clean"
