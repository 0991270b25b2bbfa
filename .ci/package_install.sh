#!/usr/bin/env bash
# The Debian packages used as a user would: made from BUILD_DIR, installed
# with dpkg -i, both programs run from /usr/bin, a program of someone
# else's built against the installed library through its CMake package and
# through pkg-config, then dpkg -r, which must leave nothing behind. So that
# this machine keeps its own /usr, all of it happens in a mount namespace
# of this script's own, over overlays of /usr, /etc and /var that vanish
# with it; what dpkg leaves is then exactly what is in the overlays.
# Usage: .ci/package_install.sh BUILD_DIR   (as root)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/.ci/overlays.sh"
build=$(cd "$1" && pwd)

if [ "${2:-}" != --inside ]; then
  if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
    echo "package install: needs root and mount namespaces"; exit 1
  fi
  work=$(mktemp -d /tmp/package-install.XXXXXX)
  trap 'rm -rf "$work"' EXIT
  cpack -G DEB -B "$work/debs" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; echo "package install: cpack failed"; exit 1; }
  status=0
  run_in_overlays "$work" install "$0" "$build" || status=$?
  exit "$status"
fi

work=$3
fail() { echo "package install: $*"; exit 1; }
debs=("$work"/debs/groove_*.deb "$work"/debs/libconio-dev_*.deb)
[ -f "${debs[0]}" ] && [ -f "${debs[1]}" ] || fail "cpack made no groove and libconio-dev packages"
# Every path of the packages, files and folders, and those already there.
for deb in "${debs[@]}"; do
  dpkg-deb -c "$deb" | awk '{ sub(/^\./, "", $6); sub(/\/$/, "", $6); if ($6 != "") print $6 }'
done | sort -u >"$work/paths.txt"
while read -r path; do [ -e "$path" ] && echo "$path"; done <"$work/paths.txt" >"$work/there-before.txt" || true
dpkg -i "${debs[@]}" >"$work/dpkg-install.log" 2>&1 || { cat "$work/dpkg-install.log"; fail "dpkg -i failed"; }
echo "package install: dpkg -i ${debs[*]##*/}"

mkdir "$work/run"
(cd "$work/run" && printf '\n\nl\n\n' | /usr/bin/groove >/dev/null) || fail "/usr/bin/groove failed"
cmp -s "$work/run/CUTPATH.OUT" "$root/tests/golden/linear_defaults.out" ||
  fail "/usr/bin/groove did not write worked example 1"
/usr/bin/groove-plan -f cutpath >"$work/run/plan.out" || fail "/usr/bin/groove-plan failed"
cmp -s "$work/run/plan.out" "$root/tests/golden/angular_defaults.out" ||
  fail "/usr/bin/groove-plan -f cutpath did not write worked example 2"
/usr/bin/groove --version | grep -q 'Copyright (c) 2026 The groove developers' || fail "groove --version"
bash -c 'source /usr/share/bash-completion/completions/groove-plan && declare -F _groove_plan' >/dev/null ||
  fail "groove-plan's bash completion not installed"
echo "package install: /usr/bin/groove and /usr/bin/groove-plan wrote the worked examples"

# Someone else's program, built against the installed library alone.
cmake -S "$root/tests/consumer" -B "$work/consumer" >"$work/consumer.log" 2>&1 &&
  cmake --build "$work/consumer" >>"$work/consumer.log" 2>&1 ||
  { cat "$work/consumer.log"; fail "the consumer did not build through find_package(conio)"; }
# shellcheck disable=SC2046  # pkg-config gives a list of words
c++ -std=c++20 "$root/tests/consumer/main.cpp" $(pkg-config --cflags --libs conio) -o "$work/pc_app" ||
  fail "the consumer did not build through pkg-config"
cmake_output=$("$work/consumer/app") || fail "the find_package consumer failed"
pc_output=$("$work/pc_app") || fail "the pkg-config consumer failed"
[ -n "$cmake_output" ] && [ "$cmake_output" = "$pc_output" ] ||
  fail "the consumers printed '$cmake_output' and '$pc_output'"
echo "package install: a consumer built through find_package(conio) and through pkg-config"

dpkg -r groove libconio-dev >"$work/dpkg-remove.log" 2>&1 || { cat "$work/dpkg-remove.log"; fail "dpkg -r failed"; }
for package in groove libconio-dev; do
  state=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ -z "$state" ] || [ "$state" = not-installed ] || fail "$package is still known to dpkg: $state"
done
left=$(while read -r path; do [ -e "$path" ] && echo "$path"; done <"$work/paths.txt" |
       comm -23 - "$work/there-before.txt" || true)
[ -z "$left" ] || fail "dpkg -r left behind: $left"
left=$(cd "$work" && find usr-upper etc-upper ! -type d ! -type c)
[ -z "$left" ] || fail "dpkg -r left files behind: $left"
echo "package install: dpkg -r left nothing behind"
