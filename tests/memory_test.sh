#!/usr/bin/env bash
# Memory: conio calls no allocation function (none is among the library's
# undefined symbols), and a run of groove with the defaults, linear and
# angular, peaks within 1.2 times the resident memory of a one-line C++
# program (medians of three runs; left out in sanitized builds, whose
# shadow memory is not ours).
# Usage: memory_test.sh LIBCONIO GROOVE ONE-LINE PEAK-RSS [sanitized]
set -euo pipefail
library=$1 groove=$2 one_line=$3 peak_rss=$4 sanitized=${5:-}
status=0

allocators='^(malloc|calloc|realloc|reallocarray|free|aligned_alloc|posix_memalign|memalign|valloc|strdup|strndup|_Znw.*|_Zna.*)$'
found=$(nm --undefined-only --format=just-symbols "$library" | sort -u | grep -E "$allocators" || true)
if [ -n "$found" ]; then
  echo "FAILED: conio calls an allocation function:"; echo "$found"; status=1
else
  echo "conio: no allocation function among its undefined symbols"
fi

if [ "$sanitized" = sanitized ]; then
  echo "peak memory left out: sanitized build"
  exit $status
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '' >"$work/none"
printf '\n\nl\n\n' >"$work/linear"
printf '\n\na\n\n' >"$work/angular"
median_peak() {  # input program
  local runs=()
  local value
  for _ in 1 2 3; do
    value=$(cd "$work" && "$peak_rss" "$1" "$2") || { echo "FAILED: $2 could not be measured" >&2; exit 1; }
    runs+=("$value")
  done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p
}
yardstick=$(median_peak "$work/none" "$one_line")
for mode in linear angular; do
  peak=$(median_peak "$work/$mode" "$groove")
  if [ $((peak * 10)) -le $((yardstick * 12)) ]; then
    echo "groove, $mode defaults: peak $peak KiB, one-line program $yardstick KiB: within 1.2 times"
  else
    echo "FAILED: groove, $mode defaults: peak $peak KiB passes 1.2 times the one-line program's $yardstick KiB"
    status=1
  fi
done
exit $status
