#!/usr/bin/env bash
# The worked examples under valgrind memcheck: no error and no leak.
# Usage: .ci/valgrind.sh PROGRAM
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
run() {  # name input golden-file
  mkdir -p "$work/$1"
  if (cd "$work/$1" && printf "$2" | valgrind -q --leak-check=full --show-leak-kinds=all \
        --errors-for-leak-kinds=all --error-exitcode=99 "$program" >console.txt 2>valgrind.txt) &&
     cmp -s "$work/$1/CUTPATH.OUT" "$root/tests/golden/$3"; then
    echo "valgrind $1: clean, table matches"
  else
    echo "valgrind $1 FAILED:"; cat "$work/$1/valgrind.txt"; status=1
  fi
}
run linear_defaults '\n\nl\n\n' linear_defaults.out
run angular_defaults '\n\na\n\n' angular_defaults.out
run console_example '\n\nl\n\n' linear_defaults.out
cmp -s "$work/console_example/console.txt" "$root/tests/golden/linear_defaults.console" ||
  { echo "valgrind console_example: console differs"; status=1; }
exit $status
