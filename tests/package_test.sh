# Makes the Debian packages with CPack and checks them: groove holds the
# programs with their man pages and shell completions, libconio-dev the
# library, its headers, its CMake package and conio.pc in the multiarch
# library folder; together they hold exactly what an install of the build
# holds; each has its copyright and changelog and passes lintian without an
# error or a warning; their control fields name the package, its
# maintainer and a description; and conio.pc read from the unpacked
# package points at the package's own files. A build without groove-plan
# (PACKAGES "library") makes libconio-dev alone, and no groove package.
# The library folder is the build's (LIBDIR: lib/<triplet> as Debian has
# it, unless the build chose another, such as lib64, where lintian is not
# asked: such a layout is no Debian package's).
# Usage: package_test.sh BUILD_DIR both|library LIBDIR [PKG_CONFIG [LINTIAN]]
set -euo pipefail
build=$(cd "$1" && pwd)
packages=$2
libdir_wanted=$3
pkg_config=${4:-}
lintian=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

cpack -G DEB -B "$work/cpack" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
library=("$work"/cpack/libconio-dev_*.deb)
debs=("$work"/cpack/*.deb)
if [ "$packages" = library ]; then
  if [ ${#debs[@]} != 1 ] || [ ! -f "${library[0]}" ]; then
    fail "without groove-plan cpack made other packages than libconio-dev: ${debs[*]##*/}"
  fi
  # An empty stand-in for the programs' package, so that the checks below
  # read the same.
  mkdir -p "$work/none/DEBIAN"
  printf 'Package: none\nVersion: 0\nArchitecture: all\nMaintainer: n <n@n.n>\nDescription: n\n' \
    >"$work/none/DEBIAN/control"
  dpkg-deb -b "$work/none" "$work/none.deb" >/dev/null
  programs=("$work/none.deb")
else
  programs=("$work"/cpack/groove_*.deb)
  if [ ${#debs[@]} != 2 ] || [ ! -f "${programs[0]}" ] || [ ! -f "${library[0]}" ]; then
    fail "cpack made other packages than groove and libconio-dev: ${debs[*]##*/}"
  fi
fi

# Files and links, not directories: "-rw-r--r-- root/root 1234 date time ./usr/bin/groove".
contents() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort; }
contents "${programs[0]}" >"$work/programs.txt"
contents "${library[0]}" >"$work/library.txt"
sort "$work/programs.txt" "$work/library.txt" >"$work/package.txt"
# Without groove-plan only the library's part of an install is packaged.
component=()
[ "$packages" = library ] && component=(--component development)
cmake --install "$build" --prefix "$work/install/usr" "${component[@]}" >/dev/null
(cd "$work/install" && find . ! -type d | sed 's|^\./||' | sort) >"$work/install.txt"
diff -u "$work/install.txt" "$work/package.txt" >"$work/diff.txt" ||
  { cat "$work/diff.txt"; fail "the packages differ from an install (- install, + packages)"; }

libdir="usr/${libdir_wanted//./\\.}"
multiarch=0
[[ $libdir_wanted =~ ^lib/[a-z0-9_]+-[a-z0-9_]+-[a-z0-9_]+$ ]] && multiarch=1
check_holds() {  # list package patterns...
  local list=$1 package=$2
  shift 2
  for wanted in "$@"; do
    grep -Eq "^$wanted\$" "$list" || fail "not in $package: $wanted"
  done
}
[ "$packages" = library ] || check_holds "$work/programs.txt" groove 'usr/bin/groove' 'usr/bin/groove-plan' \
  'usr/share/man/man1/groove\.1\.gz' 'usr/share/man/man1/groove-plan\.1\.gz' \
  'usr/share/bash-completion/completions/groove-plan' 'usr/share/zsh/vendor-completions/_groove-plan' \
  'usr/share/doc/groove/copyright' 'usr/share/doc/groove/changelog\.gz'
check_holds "$work/library.txt" libconio-dev 'usr/include/conio/conio\.hpp' "$libdir/libconio\.a" \
  "$libdir/cmake/conio/conio(Config|ConfigVersion|Targets)\.cmake" "$libdir/pkgconfig/conio\.pc" \
  'usr/share/doc/libconio-dev/copyright' 'usr/share/doc/libconio-dev/changelog\.gz'
[ "$(grep -Ec '/cmake/conio/conio(Config|ConfigVersion|Targets)\.cmake$' "$work/library.txt")" = 3 ] ||
  fail "the CMake package is incomplete"
if grep -Eq '^usr/(bin|share/man)/' "$work/library.txt" || grep -Eq '^usr/(include|lib)/' "$work/programs.txt"; then
  fail "programs and library files mixed between the packages"
fi
while read -r program; do
  grep -qx "usr/share/man/man1/${program##*/}.1.gz" "$work/programs.txt" ||
    fail "no man page for $program"
done < <(grep '^usr/bin/' "$work/programs.txt")
grep -q 'Copyright (c) 2026 The groove developers' "$work/install/usr/share/doc/libconio-dev/copyright" ||
  fail "the copyright file names no copyright holder"

real_debs=("${library[0]}")
[ "$packages" = library ] || real_debs+=("${programs[0]}")
for deb in "${real_debs[@]}"; do
  name=$(dpkg-deb -f "$deb" Package)
  dpkg-deb -I "$deb" >"$work/info.txt"
  dpkg-deb -f "$deb" Maintainer | grep -Eq '^[^<]+ <[^@>]+@[^>]+>$' ||
    { cat "$work/info.txt"; fail "$name: no maintainer with an address"; }
  description=$(dpkg-deb -f "$deb" Description)
  if [ "$(printf '%s\n' "$description" | wc -l)" -lt 3 ]; then
    cat "$work/info.txt"; fail "$name: no summary and long description"
  fi
done
[ "$packages" = library ] || [ "$(dpkg-deb -f "${programs[0]}" Description | head -n 1)" != \
  "$(dpkg-deb -f "${library[0]}" Description | head -n 1)" ] || fail "the two packages share one summary"

checks=1
if [ -z "$lintian" ] && [ "${GROOVE_REQUIRE_TOOLS:-}" = 1 ]; then
  fail "lintian is missing (Debian package lintian) and GROOVE_REQUIRE_TOOLS=1"
fi
if [ -n "$lintian" ] && [ "$multiarch" = 0 ]; then
  echo "lintian not asked: the library is in $libdir_wanted, not Debian's lib/<triplet>"
  lintian=
fi
if [ -n "$lintian" ]; then
  # Tags of the levels error and warning fail; pedantic and info ones do not.
  "$lintian" --fail-on error,warning "${real_debs[@]}" >"$work/lintian.txt" 2>&1 ||
    { cat "$work/lintian.txt"; fail "lintian found errors or warnings"; }
  checks=2
fi

if [ -n "$pkg_config" ]; then
  dpkg-deb -x "${library[0]}" "$work/unpacked"
  pc=$(find "$work/unpacked" -name conio.pc)
  export PKG_CONFIG_LIBDIR=${pc%/conio.pc} PKG_CONFIG_PATH=
  include=$("$pkg_config" --cflags-only-I conio | sed 's/^-I//; s/ *$//')
  libraries=$("$pkg_config" --libs-only-L conio | sed 's/^-L//; s/ *$//')
  [ -f "$include/conio/conio.hpp" ] || fail "conio.pc's include directory $include has no conio/conio.hpp"
  [ -f "$libraries/libconio.a" ] || fail "conio.pc's library directory $libraries has no libconio.a"
  checks=$((checks + 1))
fi
echo "$checks passed, 0 failed (${real_debs[*]##*/}: $(wc -l <"$work/package.txt") files)"
