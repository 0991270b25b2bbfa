#!/usr/bin/env bash
# clang-format and clang-tidy over the project's own code.
# Usage: .ci/lint.sh BUILD_DIR (configured with compile commands)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
clang-format --dry-run -Werror $(git ls-files '*.cpp' '*.hpp')
echo "clang-format: clean"
# The Windows back ends are checked by the cross build, not here.
sources=$(git ls-files ':(glob)conio/*.cpp' ':(glob)app/*.cpp' ':(glob)platform/*.cpp' \
                       ':(glob)platform/posix/*.cpp')
# Only what this build compiles (the ALSA device may be left out).
sources=$(for file in $sources; do grep -q "\"$PWD/$file\"" "$build/compile_commands.json" && echo "$file"; done)
if ! clang-tidy -p "$build" --quiet $sources >"$build/clang-tidy.log" 2>&1; then
  cat "$build/clang-tidy.log"
  exit 1
fi
echo "clang-tidy: clean"
