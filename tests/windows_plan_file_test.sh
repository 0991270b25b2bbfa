#!/usr/bin/env bash
# groove-plan's Windows program under wine: an existing output file is
# replaced whole (MoveFileEx), kept byte for byte after a refused run, and
# no temporary file is left behind; a name that cannot be written is
# refused with status 1 and nothing is made there.
# Usage: tests/windows_plan_file_test.sh PATH/TO/groove-plan.exe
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
only() { [ "$(ls -A "$1")" = "$2" ]; }

mkdir "$work/replaced" "$work/refused" "$work/unwritable" "$work/directory" "$work/directory/out.txt"
printf 'old file\r\n' >"$work/replaced/out.txt"
printf 'old file\r\n' >"$work/refused/out.txt"

(cd "$work/replaced" && wine "$program" -f cutpath --step-x 0.0625 -o out.txt)
check "replaced: status 0" [ $? = 0 ]
check "replaced: groove's worked table" cmp -s "$work/replaced/out.txt" "$golden/linear_defaults.out"
check "replaced: no stray file" only "$work/replaced" out.txt

(cd "$work/refused" && wine "$program" -f cutpath -d 2.5 -o out.txt 2>"$work/refused.txt")
check "refused: status 3" [ $? = 3 ]
check "refused: says why" grep -q -- '--tool 2.5' "$work/refused.txt"
check "refused: old file untouched" [ "$(cat "$work/refused/out.txt")" = $'old file\r' ]
check "refused: no stray file" only "$work/refused" out.txt

(cd "$work/unwritable" && wine "$program" -o missing/out.txt 2>"$work/unwritable.txt")
check "missing folder: status 1" [ $? = 1 ]
check "missing folder: names the file" grep -q 'missing/out.txt: cannot write' "$work/unwritable.txt"
check "missing folder: nothing made" only "$work/unwritable" ""

(cd "$work/directory" && wine "$program" -o out.txt 2>"$work/directory.txt")
check "directory: status 1" [ $? = 1 ]
check "directory: names the file" grep -q 'out.txt: cannot write' "$work/directory.txt"
check "directory: no stray file" only "$work/directory" out.txt

echo "windows groove-plan file: $passed passed, $failed failed"
[ "$failed" = 0 ]
