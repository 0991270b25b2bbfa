#!/usr/bin/env bash
# Installs the build into a temporary prefix, then builds and runs a small
# consumer project against the installed package.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR [COMPILER [FLAGS]]
# (the consumer is built as the library was, sanitizers included)
set -euo pipefail
build=$1
source=$2
compiler=${3:-c++}
flags=${4:-}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" >/dev/null
for installed in bin/groove include/conio/conio.hpp share/man/man1/groove.1 \
                 lib/cmake/conio/conioConfig.cmake; do
  [ -e "$prefix/usr/$installed" ] || { echo "missing after install: $installed"; exit 1; }
done
ls "$prefix"/usr/lib*/libconio.a >/dev/null
cmake -S "$source/tests/consumer" -B "$prefix/consumer" -DCMAKE_PREFIX_PATH="$prefix/usr" \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$prefix/consumer" >/dev/null
output=$("$prefix/consumer/app")
expected=$'0.063\nRadius = 1,234.5 in'
if [ "$output" != "$expected" ]; then
  echo "consumer printed: $output"; exit 1
fi
echo "1 passed, 0 failed"
