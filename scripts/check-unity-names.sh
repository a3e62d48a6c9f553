#!/usr/bin/env bash
# Checks that no two sources of one target define the same file-local name (anonymous namespace or
# static), and that no file-local name repeats a namespace-level name another source of the target
# defines or a project header it includes declares. The unity build compiles a target's sources a few at a time in one unit, where two such
# functions become overloads of each other and a call can bind to the other file's one without a
# warning. Configures a scratch build tree (no compiling: a few seconds) for the units CMake makes,
# and names each clash (scripts/file-local-names.py).
#
#   check-unity-names.sh [BUILD_DIR]   with a configured unity build tree: checks that one instead
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ge 1 ]; then
  exec python3 "$here/scripts/file-local-names.py" "$1"
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! cmake -S "$here" -B "$scratch" -DORV_UNITY_BUILD=ON > "$scratch/configure.log" 2>&1; then
  cat "$scratch/configure.log" >&2
  echo "check-unity-names: configuring a scratch build tree failed" >&2
  exit 1
fi
python3 "$here/scripts/file-local-names.py" "$scratch"
