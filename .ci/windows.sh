#!/usr/bin/env bash
# Cross-builds the Windows console programs with mingw-w64, runs the unit
# tests and worked example 1 under wine, and makes and checks the ZIP.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# mingw-w64, wine, and groove-plan's CLI11: the host's headers, which the
# configure puts in a folder of their own (BUILDING.md's Windows command,
# without extra flags).
tools/install-deps ci --strict
cmake --preset windows >/dev/null
cmake --build --preset windows -j 8

export WINEDEBUG=-all WINEPREFIX="$root/build-windows/wineprefix"
# A fresh prefix announces itself on the first run: make it before the
# test listing reads the programs' output.
wine wineboot --init >/dev/null 2>&1 || true
# The test preset leaves out the printf oracle suites (see its description).
ctest --preset windows -j 4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && printf '\n\nl\n\n' | wine "$root/build-windows/groove/groove.exe" >console.txt)
if cmp -s "$work/CUTPATH.OUT" tests/golden/linear_defaults.out; then
  echo "windows worked example 1: table matches byte for byte"
else
  echo "windows worked example 1: table differs"; exit 1
fi

# groove-plan's cutpath format under wine: groove's worked files, through a
# file and through standard output.
(cd "$work" && wine "$root/build-windows/groove-plan/groove-plan.exe" -f cutpath --step-x 0.0625 -o plan.out &&
  wine "$root/build-windows/groove-plan/groove-plan.exe" -f cutpath >plan-stdout.out)
if cmp -s "$work/plan.out" tests/golden/linear_defaults.out &&
   cmp -s "$work/plan-stdout.out" tests/golden/angular_defaults.out; then
  echo "windows groove-plan -f cutpath: both worked files match byte for byte"
else
  echo "windows groove-plan -f cutpath: differs from the worked files"; exit 1
fi

# The ZIP: exactly what an install holds, with every program as an .exe and
# README.txt at its top.
cpack -G ZIP -B "$work/cpack" --config build-windows/CPackConfig.cmake >"$work/cpack.log" ||
  { cat "$work/cpack.log"; echo "windows zip: cpack failed"; exit 1; }
zips=("$work"/cpack/*.zip)
if [ ${#zips[@]} != 1 ] || [ ! -f "${zips[0]}" ]; then echo "windows zip: no single .zip"; exit 1; fi
top=$(basename "${zips[0]}" .zip)
mkdir "$work/unzipped"
(cd "$work/unzipped" && cmake -E tar xf "${zips[0]}")
(cd "$work/unzipped/$top" && find . ! -type d | sed 's|^\./||' | sort) >"$work/zip.txt"
cmake --install build-windows --prefix "$work/install" >/dev/null
(cd "$work/install" && find . ! -type d | sed 's|^\./||' | sort) >"$work/install.txt"
diff -u "$work/install.txt" "$work/zip.txt" ||
  { echo "windows zip: differs from an install (- install, + zip)"; exit 1; }
for wanted in README.txt bin/groove.exe bin/groove-plan.exe; do
  grep -qx "$wanted" "$work/zip.txt" || { echo "windows zip: no $wanted"; exit 1; }
done
if grep '^bin/' "$work/zip.txt" | grep -qv '\.exe$'; then
  echo "windows zip: a program that is not an .exe"; exit 1
fi
grep -q $'groove.*\r$' "$work/unzipped/$top/README.txt" ||
  { echo "windows zip: README.txt without Windows line ends"; exit 1; }
echo "windows zip: $(basename "${zips[0]}"), $(wc -l <"$work/zip.txt") files:"
sed 's/^/  /' "$work/zip.txt"
