#!/usr/bin/env bash
# Installs the build into a temporary prefix, then builds and runs a small
# consumer program against it twice: as a CMake project through the conio
# package, and with plain compiler commands through `pkg-config`.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR [COMPILER [FLAGS [PKG_CONFIG]]]
# (the consumer is built as the library was, sanitizers included; without
# PKG_CONFIG the pkg-config build is left out)
set -euo pipefail
build=$1
source=$2
compiler=${3:-c++}
flags=${4:-}
pkg_config=${5:-}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" >/dev/null

# The library directory is lib, lib64 or lib/<multiarch>, as GNUInstallDirs chose.
package=$(find "$prefix/usr" -path '*/cmake/conio/conioConfig.cmake')
[ -n "$package" ] || { echo "missing after install: lib*/cmake/conio/conioConfig.cmake"; exit 1; }
libdir=${package%/cmake/conio/conioConfig.cmake}
for installed in "$prefix/usr/bin/groove" "$prefix/usr/include/conio/conio.hpp" \
                 "$prefix/usr/share/man/man1/groove.1"* "$libdir/libconio.a" \
                 "$libdir/cmake/conio/conioConfigVersion.cmake" "$libdir/pkgconfig/conio.pc"; do
  [ -e "$installed" ] || { echo "missing after install: ${installed#"$prefix/"}"; exit 1; }
done

expected=$'0.063\n[ 0.063   1.500\r\n]\nRadius = 1,234.5 in'
check_output() {  # how-it-was-built program
  local output
  output=$("$2")
  if [ "$output" != "$expected" ]; then
    echo "consumer built with $1 printed: $output"; exit 1
  fi
}

# A CMake that does not look in lib64 (Debian's: its libraries are in
# lib/<multiarch>) is told where the package is; elsewhere the prefix finds it.
package_dir=()
if [ "${libdir##*/}" = lib64 ]; then package_dir=(-Dconio_DIR="$libdir/cmake/conio"); fi
cmake -S "$source/tests/consumer" -B "$prefix/consumer" -DCMAKE_PREFIX_PATH="$prefix/usr" \
  "${package_dir[@]}" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$prefix/consumer" >/dev/null
check_output "the CMake package" "$prefix/consumer/app"
passed=1

if [ -n "$pkg_config" ]; then
  # Only the installed tree's conio.pc may answer.
  pc_flags=$(PKG_CONFIG_LIBDIR="$libdir/pkgconfig" PKG_CONFIG_PATH="" \
             "$pkg_config" --cflags --libs conio)
  # conio's headers come in through -I here, not as system headers: they
  # must not set off a careful program's warnings either.
  # shellcheck disable=SC2086  # $flags and $pc_flags are lists of words
  "$compiler" $flags -std=c++20 -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Werror \
    "$source/tests/consumer/main.cpp" $pc_flags -o "$prefix/pc_app"
  check_output "pkg-config ($pc_flags)" "$prefix/pc_app"
  passed=2
fi
echo "$passed passed, 0 failed"
