#!/usr/bin/env bash
# Configures and builds one build tree: build.sh <build-dir> [extra cmake arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
# Ninja, where installed, for a new build tree: it starts the compilers with less overhead than
# make and keeps both cores busy to the end (a tree configured before keeps its generator).
generator=()
if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
  generator=(-G Ninja)
fi
cmake "${generator[@]}" -S "$here" -B "$dir" -DORV_WERROR=ON "$@" >/dev/null
cmake --build "$dir" -j "$jobs"
