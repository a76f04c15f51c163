#!/usr/bin/env bash
# Checks that every C++ source in the repository is formatted with the committed
# .clang-format (clang-format 14). Prints the files that drift and exits non-zero.
#   scripts/check-format.sh        check
#   scripts/check-format.sh --fix  format them in place
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# One run over every file; its messages name the files that drift.
report="$(clang-format --dry-run -Werror "${files[@]}" 2>&1)" && exit_code=0 || exit_code=$?
if [ $exit_code -ne 0 ]; then
  echo "Not formatted (run scripts/check-format.sh --fix):"
  grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /'
  # The first differences, to see what is meant.
  head -40 <<<"$report"
  exit 1
fi
echo "clang-format: ${#files[@]} files formatted"
