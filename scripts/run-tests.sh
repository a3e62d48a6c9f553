#!/usr/bin/env bash
# Installs what is needed, builds the project twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs the whole test suite in both builds.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

# Each phase's wall time: printed when it ends, and as a table when the script ends (also after a
# failed phase), so that a slow CI run shows where its time went.
phase_table=""
print_phases() {
  if [ -n "$phase_table" ]; then
    printf '\n%-30s %8s\n%b%-30s %8d\n' "phase" "seconds" "$phase_table" "total" "$SECONDS"
  fi
}
trap print_phases EXIT
# phase <name> <command...>: runs the command and notes its time; returns its status.
phase() {
  local name=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  local took=$((SECONDS - start)) note=""
  [ "$status" -eq 0 ] || note=" (failed, status $status)"
  phase_table+="$(printf '%-30s %8d%s' "$name" "$took" "$note")\n"
  echo "== $name: $took s$note"
  return "$status"
}

phase "dependencies" bash "$here/scripts/install-deps.sh"
source "$here/scripts/linker-args.sh"
# The sources keep one layout; a change that leaves a file unformatted fails here, before any build.
phase "format check" bash "$here/scripts/check-format.sh"
# Two file-local functions of one name in two sources of a target meet as overloads in a unity
# unit, silently: a scan of the units a scratch configure makes (seconds) fails here, before any
# build, instead of a second, non-unity build.
phase "unity names check" bash "$here/scripts/check-unity-names.sh"

# CI reads no debugger information: line tables only (-g1), enough for a readable valgrind or crash
# report, at a fraction of the full debug information's compile, link and disk cost. The build
# type stays RelWithDebInfo with its optimisation and NDEBUG, so the programs tested are the
# README's; a plain `bash scripts/build.sh build` still gets full debug information.
plain_flags="-O2 -g1 -DNDEBUG"
# Each GoogleTest program runs as a few CTest entries (GoogleTest's sharding) instead of one
# process per test: a process start, under the sanitizers most of all, costs more than most tests.
# Every test still runs, in exactly one shard; `ctest -R` on single tests needs the default (0).
test_shards=-DORV_TEST_SHARDS=3
phase "plain configure+build" bash "$here/scripts/build.sh" "$here/build" \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$plain_flags" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$plain_flags" "$test_shards" "${linker_args[@]}"
phase "plain tests" ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

# intercept_tls_get_addr=0: the leak check otherwise notes each dynamic thread-local block that a
# library loaded at run time (libcups's and libgs's dependencies) hands out, and this compiler's
# sanitizer misreads such a block when it happens to start 16 bytes into a page: it then crashes
# at the program's exit after every test passed ("Tracer caught signal 11"), depending only on
# where the allocations fall. Heap blocks those libraries keep are still found through the heap.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The sanitizers' reports need file and line of each frame, not variables: line tables only.
phase "sanitizer configure+build" bash "$here/scripts/build.sh" "$here/build-asan" -DORV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DORV_BUILD_BENCHMARKS=OFF \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 "$test_shards" "${linker_args[@]}"
phase "sanitizer tests" ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs"

# The fuzz targets under libFuzzer, when clang is installed: a build of their own (only the fuzz
# programs and what they need), each target run for a few seconds under the sanitizers.
if command -v clang++-14 >/dev/null 2>&1; then
  phase "fuzz build+smoke" bash "$here/scripts/fuzz.sh" "$here/build-fuzz"
fi
