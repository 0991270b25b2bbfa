#!/usr/bin/env bash
# The Windows program under wine: an existing CUTPATH.OUT is replaced whole
# (MoveFileEx), kept byte for byte after a refused reply, and no temporary
# file is left behind; a directory of that name cannot be opened.
# Usage: tests/windows_file_test.sh PATH/TO/groove.exe
set -uo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
golden=$(cd "$(dirname "$0")/golden" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $what"; fi
}
only_the_table() { [ "$(ls -A "$1")" = "CUTPATH.OUT" ]; }

mkdir "$work/replaced" "$work/refused" "$work/directory" "$work/directory/CUTPATH.OUT"
printf 'old table\r\n' >"$work/replaced/CUTPATH.OUT"
printf 'old table\r\n' >"$work/refused/CUTPATH.OUT"

(cd "$work/replaced" && printf '\n\nl\n\n' | wine "$program" >/dev/null)
check "replaced: status 0" [ $? = 0 ]
check "replaced: the worked table" cmp -s "$work/replaced/CUTPATH.OUT" "$golden/linear_defaults.out"
check "replaced: no stray file" only_the_table "$work/replaced"

(cd "$work/refused" && printf '\n\nl\n0\n0.25\n' | wine "$program" >"$work/refused.txt")
check "refused: status 1" [ $? = 1 ]
check "refused: says so" grep -q 'REPLY REFUSED: NO TABLE WRITTEN' "$work/refused.txt"
check "refused: old table untouched" [ "$(cat "$work/refused/CUTPATH.OUT")" = $'old table\r' ]
check "refused: no stray file" only_the_table "$work/refused"

(cd "$work/directory" && printf '\n\nl\n\n' | wine "$program" >"$work/directory.txt")
check "directory: status 1" [ $? = 1 ]
check "directory: cannot be opened" grep -q 'FAILED TO OPEN OUTPUT FILE: CUTPATH.OUT' "$work/directory.txt"

echo "windows file: $passed passed, $failed failed"
[ "$failed" = 0 ]
