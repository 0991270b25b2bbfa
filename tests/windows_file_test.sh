#!/usr/bin/env bash
# The Windows program under wine: an existing CUTPATH.OUT is replaced whole
# (MoveFileEx), kept byte for byte after a refused reply, and no temporary
# file is left behind; a directory of that name cannot be opened, nor can a
# read-only file. With groove-plan.exe too, the same for its output file, a
# name that cannot be written is refused with nothing made there, a
# read-only file is kept unless --force replaces it (still read-only), a
# leftover temporary file of an ended process is removed, and names of up
# to 255 bytes are written through a shorter temporary name.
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
no_write_bits() { [ $((0$(stat -c %a "$1") & 0222)) = 0 ]; }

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

mkdir "$work/read-only"
printf 'old table\r\n' >"$work/read-only/CUTPATH.OUT"
chmod 444 "$work/read-only/CUTPATH.OUT"
(cd "$work/read-only" && printf '\n\nl\n\n' | wine "$program" >"$work/read-only.txt")
check "read-only: status 1" [ $? = 1 ]
check "read-only: cannot be opened" grep -q 'FAILED TO OPEN OUTPUT FILE: CUTPATH.OUT' "$work/read-only.txt"
check "read-only: old table untouched" [ "$(cat "$work/read-only/CUTPATH.OUT")" = $'old table\r' ]
check "read-only: no stray file" only_the_table "$work/read-only"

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

  mkdir -p "$work/plan/read-only"
  printf 'old file\r\n' >"$work/plan/read-only/out.txt"
  chmod 444 "$work/plan/read-only/out.txt"
  (cd "$work/plan/read-only" && wine "$plan" -f cutpath --step-x 0.0625 -o out.txt 2>"$work/plan-read-only.txt")
  check "plan read-only: status 1" [ $? = 1 ]
  check "plan read-only: one line naming the file" \
    [ "$(tr -d '\r' <"$work/plan-read-only.txt")" = "groove-plan: out.txt: the file is read-only (--force replaces it)" ]
  check "plan read-only: old file untouched" [ "$(cat "$work/plan/read-only/out.txt")" = $'old file\r' ]
  check "plan read-only: no stray file" only "$work/plan/read-only" out.txt
  (cd "$work/plan/read-only" && wine "$plan" -f cutpath --step-x 0.0625 -o out.txt --force)
  check "plan read-only --force: status 0" [ $? = 0 ]
  check "plan read-only --force: the table" cmp -s "$work/plan/read-only/out.txt" "$golden/linear_defaults.out"
  check "plan read-only --force: still read-only" no_write_bits "$work/plan/read-only/out.txt"
  check "plan read-only --force: no stray file" only "$work/plan/read-only" out.txt

  # A temporary file of this computer's whose process has ended is removed
  # before the next run writes; another computer's is left alone.
  mkdir -p "$work/plan/leftover"
  host=$(hostname | tr 'a-z' 'A-Z' | cut -c1-15)
  printf 'partial' >"$work/plan/leftover/out.txt.$host-999996-0.groove-tmp"
  printf 'partial' >"$work/plan/leftover/out.txt.ELSEWHERE-999996-0.groove-tmp"
  (cd "$work/plan/leftover" && wine "$plan" -f cutpath --step-x 0.0625 -o out.txt)
  check "plan leftover: status 0" [ $? = 0 ]
  check "plan leftover: removed, another computer's kept" \
    only "$work/plan/leftover" "$(printf 'out.txt\nout.txt.ELSEWHERE-999996-0.groove-tmp')"

  # A whole path is limited to 260 characters here, so the long names are
  # made at the top of a drive of their own.
  long=$work/plan/long
  mkdir -p "$long"
  drive=${WINEPREFIX:-$HOME/.wine}/dosdevices/y:
  if [ ! -e "$drive" ] && ln -s "$long" "$drive"; then
    trap 'rm -f "$drive"; rm -rf "$work"' EXIT
    for length in 242 250 255; do
      name=$(printf 'n%.0s' $(seq "$length"))
      (cd "$long" && wine "$plan" -f cutpath --step-x 0.0625 -o "Y:\\$name")
      check "plan name of $length bytes: status 0" [ $? = 0 ]
      check "plan name of $length bytes: the table" cmp -s "$long/$name" "$golden/linear_defaults.out"
      check "plan name of $length bytes: no stray file" only "$long" "$name"
      rm -f "$long/$name"
    done
  else
    failed=$((failed + 1))
    echo "FAILED: no drive Y: for the long names ($drive)"
  fi
fi

echo "windows file: $passed passed, $failed failed"
[ "$failed" = 0 ]
