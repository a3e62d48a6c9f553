#!/usr/bin/env bash
# Builds the fuzz targets as libFuzzer programs with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a few seconds: fuzz.sh <build-dir> [seconds].
# Findings are written to <build-dir>/fuzz/fuzz-findings/. Prints each target's runs and runs per
# second, and the time of the build and of the runs.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
seconds=${2:-4}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
# Optimised, so that a few seconds are many runs; line tables for the sanitizers' reports; the
# assertions stay in (no NDEBUG).
flags="-O1 -gline-tables-only"
source "$here/scripts/linker-args.sh"
start=$(date +%s)
generator=()
if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
  generator=(-G Ninja)
fi
CC=clang-14 CXX=clang++-14 cmake "${generator[@]}" -S "$here" -B "$dir" -DORV_WERROR=ON -DORV_FUZZ=ON -DORV_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$flags" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$flags" \
  -DORV_BUILD_TESTS=OFF -DORV_BUILD_BENCHMARKS=OFF -DORV_FUZZ_SECONDS="$seconds" "${linker_args[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" --target orv_fuzzers
built=$(date +%s)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
(cd "$dir" && ctest --output-on-failure -j "$jobs" -R '^fuzz\.') || status=$?
done=$(date +%s)
# libFuzzer's final statistics of each target, from the log of the run.
log="$dir/Testing/Temporary/LastTest.log"
[ -f "$log" ] && awk '/Testing: fuzz\./ { name = substr($NF, 6) }
     /^stat::number_of_executed_units:/ { runs[name] = $2 }
     /^stat::average_exec_per_sec:/ { speed[name] = $2 }
     END {
       printf "%-22s %12s %10s\n", "fuzz target", "runs", "runs/s"
       for (name in runs) printf "%-22s %12d %10d\n", name, runs[name], speed[name]
     }' "$log" | (read -r header; echo "$header"; sort)
echo "fuzz build $((built - start)) s, fuzz runs $((done - built)) s"
exit $status
