#!/usr/bin/env bash
# Runs every fuzz target for a bounded time on a copy of its seed corpus.
# Usage: .ci/fuzz.sh BUILD_DIR SECONDS_PER_TARGET
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in format display entry dialogue; do
  mkdir -p "$work/$target/corpus"
  cp "$root/fuzz/corpus/$target/"* "$work/$target/corpus/"
  log="$work/$target/log.txt"
  # Absolute paths: the dialogue target works in a directory of its own.
  if (cd "$work/$target" && "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$work/$target/" \
        "$work/$target/corpus" </dev/null >"$log" 2>&1); then
    echo "fuzz $target: $(grep -E '^Done' "$log")"
  else
    echo "fuzz $target FAILED:"; tail -n 30 "$log"; status=1
  fi
done
exit $status
