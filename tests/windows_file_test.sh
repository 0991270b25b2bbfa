#!/usr/bin/env bash
# The Windows program under wine: an existing CUTPATH.OUT is replaced whole
# (MoveFileEx), kept byte for byte after a refused reply, and no temporary
# file is left behind; a directory of that name cannot be opened. With
# groove-plan.exe too, the same for its output file, and a name that cannot
# be written is refused with nothing made there.
# Usage: tests/windows_file_test.sh PATH/TO/groove.exe [PATH/TO/groove-plan.exe]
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
only() { [ "$(ls -A "$1")" = "$2" ]; }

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

if [ $# -ge 2 ]; then
  plan=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
  mkdir -p "$work/plan/replaced" "$work/plan/refused" "$work/plan/unwritable" "$work/plan/directory/out.txt"
  printf 'old file\r\n' >"$work/plan/replaced/out.txt"
  printf 'old file\r\n' >"$work/plan/refused/out.txt"

  (cd "$work/plan/replaced" && wine "$plan" -f cutpath --step-x 0.0625 -o out.txt)
  check "plan replaced: status 0" [ $? = 0 ]
  check "plan replaced: groove's worked table" cmp -s "$work/plan/replaced/out.txt" "$golden/linear_defaults.out"
  check "plan replaced: no stray file" only "$work/plan/replaced" out.txt

  (cd "$work/plan/refused" && wine "$plan" -f cutpath -d 2.5 -o out.txt 2>"$work/plan-refused.txt")
  check "plan refused: status 3" [ $? = 3 ]
  check "plan refused: says why" grep -q -- '--tool 2.5' "$work/plan-refused.txt"
  check "plan refused: old file untouched" [ "$(cat "$work/plan/refused/out.txt")" = $'old file\r' ]
  check "plan refused: no stray file" only "$work/plan/refused" out.txt

  (cd "$work/plan/unwritable" && wine "$plan" -o missing/out.txt 2>"$work/plan-unwritable.txt")
  check "plan missing folder: status 1" [ $? = 1 ]
  check "plan missing folder: names the file" grep -q 'missing/out.txt: cannot write' "$work/plan-unwritable.txt"
  check "plan missing folder: nothing made" only "$work/plan/unwritable" ""

  (cd "$work/plan/directory" && wine "$plan" -o out.txt 2>"$work/plan-directory.txt")
  check "plan directory: status 1" [ $? = 1 ]
  check "plan directory: names the file" grep -q 'out.txt: cannot write' "$work/plan-directory.txt"
  check "plan directory: no stray file" only "$work/plan/directory" out.txt
fi

echo "windows file: $passed passed, $failed failed"
[ "$failed" = 0 ]
