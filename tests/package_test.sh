#!/usr/bin/env bash
# Makes the Debian package with CPack and checks it: it holds exactly what
# an install of the build holds, among it every program with its man page,
# the library, its header, its CMake package and conio.pc; its control
# fields name the package, its maintainer and a description; and conio.pc
# read from the unpacked package points at the package's own files.
# Usage: package_test.sh BUILD_DIR [PKG_CONFIG]
set -euo pipefail
build=$(cd "$1" && pwd)
pkg_config=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

cpack -G DEB -B "$work/cpack" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
debs=("$work"/cpack/*.deb)
if [ ${#debs[@]} != 1 ] || [ ! -f "${debs[0]}" ]; then fail "cpack made no single .deb: ${debs[*]}"; fi
deb=${debs[0]}

# Files and links, not directories: "-rw-r--r-- root/root 1234 date time ./usr/bin/groove".
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$work/package.txt"
cmake --install "$build" --prefix "$work/install/usr" >/dev/null
(cd "$work/install" && find . ! -type d | sed 's|^\./||' | sort) >"$work/install.txt"
diff -u "$work/install.txt" "$work/package.txt" >"$work/diff.txt" ||
  { cat "$work/diff.txt"; fail "the package differs from an install (- install, + package)"; }

for wanted in 'usr/bin/groove' 'usr/share/man/man1/groove.1' 'usr/include/conio/conio.hpp' \
              'usr/lib[^/]*(/[^/]+)?/libconio\.a' \
              'usr/lib[^/]*(/[^/]+)?/cmake/conio/conio(Config|ConfigVersion|Targets)\.cmake' \
              'usr/lib[^/]*(/[^/]+)?/pkgconfig/conio\.pc'; do
  grep -Eq "^$wanted\$" "$work/package.txt" || fail "not in the package: $wanted"
done
[ "$(grep -Ec '/cmake/conio/conio(Config|ConfigVersion|Targets)\.cmake$' "$work/package.txt")" = 3 ] ||
  fail "the CMake package is incomplete"
while read -r program; do
  grep -qx "usr/share/man/man1/${program##*/}.1" "$work/package.txt" ||
    fail "no man page for $program"
done < <(grep '^usr/bin/' "$work/package.txt")

dpkg-deb -I "$deb" >"$work/info.txt"
[ "$(dpkg-deb -f "$deb" Package)" = groove ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
dpkg-deb -f "$deb" Maintainer | grep -Eq '^[^<]+ <[^@>]+@[^>]+>$' ||
  { cat "$work/info.txt"; fail "no maintainer with an address"; }
description=$(dpkg-deb -f "$deb" Description)
if [ "$(printf '%s\n' "$description" | wc -l)" -lt 2 ] || ! grep -q 'groove' <<<"$description"; then
  cat "$work/info.txt"; fail "no summary and long description"
fi

if [ -n "$pkg_config" ]; then
  dpkg-deb -x "$deb" "$work/unpacked"
  pc=$(find "$work/unpacked" -name conio.pc)
  export PKG_CONFIG_LIBDIR=${pc%/conio.pc} PKG_CONFIG_PATH=
  include=$("$pkg_config" --cflags-only-I conio | sed 's/^-I//; s/ *$//')
  library=$("$pkg_config" --libs-only-L conio | sed 's/^-L//; s/ *$//')
  [ -f "$include/conio/conio.hpp" ] || fail "conio.pc's include directory $include has no conio/conio.hpp"
  [ -f "$library/libconio.a" ] || fail "conio.pc's library directory $library has no libconio.a"
fi
echo "1 passed, 0 failed ($(basename "$deb"), $(wc -l <"$work/package.txt") files)"
