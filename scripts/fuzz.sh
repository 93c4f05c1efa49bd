#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and runs each for
# SECONDS (default 60), several at once; an input taking over FUZZ_TIMEOUT seconds (default 60) is a hang.
# Seeds: the committed corpus under fuzz/corpus/<target> and the real files in Assets/; new inputs go to
# build/fuzz/corpus/<target>. Findings are written to build/fuzz/findings/<target>/; any finding fails the run.
#   fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
out="$root/build/fuzz"
CC=${FUZZ_CC:-clang} CXX=${FUZZ_CXX:-clang++} \
  bash "$root/scripts/build.sh" "$out" -DMORVENFOLD_FUZZ=ON -DCMAKE_C_COMPILER="${FUZZ_CC:-clang}" \
  -DCMAKE_CXX_COMPILER="${FUZZ_CXX:-clang++}" ${FUZZ_CMAKE_ARGS:-}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(tables save scene package manifest settings input markup)
fi

# Seeds made from the shipped content, rebuilt each run so they follow the files.
seeds="$out/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{tables,scene,package,input}
for csv in "$root"/Assets/Package/Excel/shipin/Config_csv/*.csv; do
  name=$(basename "$csv" .csv)
  { printf '%s\n' "$name"; cat "$csv"; } > "$seeds/tables/$name"
done
find "$root/Assets" \( -name '*.prefab' -o -name 'SmallGame.scene' -o -name 'SceneManager.scene' \) \
  -size -64k -exec cp {} "$seeds/scene/" \;
cp "$root"/Assets/Package/Vestrane/*_fui.bytes "$seeds/package/"
cp "$root"/tests/app/*.txt "$seeds/input/" 2>/dev/null || true

declare -A max_len=([tables]=65536 [save]=65536 [scene]=65536 [package]=65536 [manifest]=16384
                    [settings]=4096 [input]=16384 [markup]=4096)
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 4)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
  local t=$1
  local corpus="$out/corpus/$t" findings="$out/findings/$t"
  mkdir -p "$corpus" "$findings"
  local dirs=("$corpus")
  [ -d "$root/fuzz/corpus/$t" ] && dirs+=("$root/fuzz/corpus/$t")
  [ -d "$seeds/$t" ] && dirs+=("$seeds/$t")
  "$out/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=${FUZZ_TIMEOUT:-60} -rss_limit_mb=2048 -max_len="${max_len[$t]}" \
    -print_final_stats=1 -artifact_prefix="$findings/" "${dirs[@]}" > "$out/fuzz_$t.log" 2>&1
}

status=0
pids=()
names=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
  run_one "$t" &
  pids+=($!)
  names+=("$t")
done
for i in "${!pids[@]}"; do
  t=${names[$i]}
  if wait "${pids[$i]}"; then
    execs=$(awk '/stat::number_of_executed_units/ {print $2}' "$out/fuzz_$t.log")
    echo "fuzz_$t: ${execs:-?} executions, no findings"
  else
    status=1
    echo "fuzz_$t: FINDING (see $out/fuzz_$t.log and $out/findings/$t/)"
    grep -m5 -E 'ERROR|SUMMARY|==[0-9]+==|runtime error' "$out/fuzz_$t.log" || tail -20 "$out/fuzz_$t.log"
  fi
done
exit $status
