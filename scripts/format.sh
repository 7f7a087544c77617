#!/usr/bin/env bash
# Formats the C++ sources with the checkout's .clang-format:
#   scripts/format.sh          rewrites every file that differs
#   scripts/format.sh check    only lists them, and fails when there are any
# The files are the tracked *.cpp and *.h (src, tests, tools, bench, fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-fix}
case "$mode" in
  fix | check) ;;
  *) echo "usage: $0 [check]" >&2; exit 2 ;;
esac
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "$mode" = fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# One clang-format for every file; each difference is a "file:line:col: error:" line.
if ! report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  echo "format: these files differ from .clang-format (scripts/format.sh rewrites them):" >&2
  grep -oE '^[^: ]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
  exit 1
fi
echo "format: ${#files[@]} files ok ($(clang-format --version | sed 's/.*version \([0-9.]*\).*/clang-format \1/'))"
