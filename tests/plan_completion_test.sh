#!/usr/bin/env bash
# groove-plan's shell completions: the scripts the build wrote are the
# program's own output; they offer exactly the options --help lists; bash
# completes option names, the words an option takes and file names; zsh
# reads its script without a syntax error (where zsh is installed).
# Usage: plan_completion_test.sh GROOVE_PLAN BASH_SCRIPT ZSH_SCRIPT
set -uo pipefail
plan=$(realpath "$1")
bash_script=$(realpath "$2")
zsh_script=$(realpath "$3")
failures=0
passed=0
check() {  # what condition...
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

cmp -s <("$plan" --completion bash) "$bash_script"
check "the bash script is what groove-plan --completion bash writes" test $? = 0
cmp -s <("$plan" --completion zsh) "$zsh_script"
check "the zsh script is what groove-plan --completion zsh writes" test $? = 0
"$plan" --completion fish >/dev/null 2>&1
check "another shell refused as bad usage" test $? = 2
check "--completion is not listed by --help" bash -c '! "$1" --help | grep -q -- --completion' _ "$plan"

# The names --help lists ("  -R,--radius R", "  --fit"), against each script's.
help_names=$("$plan" --help | grep -oE '^  (-[A-Za-z],)?--[a-z-]+' | tr ',' '\n' | tr -d ' ' | sort)
bash_names=$(sed -n "s/^    COMPREPLY=(\$(compgen -W '\\(.*\\)' -- \"\$cur\"))\$/\\1/p" "$bash_script" |
             tr ' ' '\n' | sort)
zsh_names=$(grep -oE "^    ('\(- \*\)')?(\{[^}]*\}|'-[-a-zA-Z]+)" "$zsh_script" |
            sed "s/'(- \*)'//; s/[{}' ]//g" | tr ',' '\n' | sort)
check "the bash script offers the options --help lists" test "$help_names" = "$bash_names"
check "the zsh script offers the options --help lists" test "$help_names" = "$zsh_names"
[ "$(wc -l <<<"$help_names")" -gt 20 ] || { echo "FAILED: --help listed too few options"; failures=$((failures + 1)); }

# bash: COMP_WORDS as bash splits the line (an = is a word of its own).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/groove.ngc" "$work/groove.svg"
while IFS='|' read -r words wanted; do
  eval "line=(groove-plan $words)"
  got=$(cd "$work" && bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1));
                            _groove_plan; [ ${#COMPREPLY[@]} = 0 ] || printf "%s\n" "${COMPREPLY[@]}" |
                            sort | tr "\n" " "' _ "$bash_script" "${line[@]}")
  check "bash: groove-plan $words -> $wanted (got: $got)" test "$got" = "$wanted"
done <<'CASES'
--un|--units 
-f c|csv cutpath 
--format ''|csv cutpath dxf gcode svg table 
--dialect = l|linuxcnc 
--flanks b|both 
-o groove.|groove.ngc groove.svg 
-R ''|
--step-deg 5 --fi|--finish --finish-feed --fit 
CASES

if command -v zsh >/dev/null; then
  check "zsh reads its script" zsh -n "$zsh_script"
elif [ "${GROOVE_REQUIRE_TOOLS:-}" = 1 ]; then
  echo "FAILED: zsh is missing (Debian package zsh) and GROOVE_REQUIRE_TOOLS=1"; failures=$((failures + 1))
else
  echo "zsh not installed (Debian package zsh): its script's syntax left unchecked"
fi
echo "$passed passed, $failures failed"
[ "$failures" = 0 ]
