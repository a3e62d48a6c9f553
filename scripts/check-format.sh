#!/usr/bin/env bash
# Checks that every C and C++ source the repository tracks is laid out as .clang-format says, and
# names the files that are not. Tables whose columns carry meaning are kept as written between
# "// clang-format off" and "// clang-format on".
#
#   check-format.sh          check (exit status 1 when a file differs)
#   check-format.sh --fix    rewrite the files that differ
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
formatter=clang-format-14
mapfile -t files < <(git ls-files -- '*.c' '*.cc' '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$formatter" -i "${files[@]}"
  exit 0
fi
report=$(mktemp)
# One formatter process for the whole tree; --dry-run names each place that would change.
if ! "$formatter" --dry-run -Werror --ferror-limit=1 "${files[@]}" 2>"$report"; then
  grep -o '^[^:]*:' "$report" | sort -u | sed 's/:$//; s/^/  /' >&2 || true
  rm -f "$report"
  echo 'not formatted: the files above (run scripts/check-format.sh --fix)' >&2
  exit 1
fi
rm -f "$report"
