#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build/asan" -DMORVENFOLD_SANITIZE=ON -DMORVENFOLD_BENCH=OFF
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
jobs=$(nproc 2>/dev/null || echo 4)
cd "$root/build/asan"
ctest --output-on-failure -j"$jobs" --timeout 600
# Each reader of outside data under libFuzzer for a short while, from its committed corpus.
bash "$root/scripts/fuzz.sh" "${MORVENFOLD_FUZZ_SECONDS:-10}"
