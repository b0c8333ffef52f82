#!/usr/bin/env bash
# Long fuzzing runs: builds the fuzz configuration with clang (the engine library instrumented for
# coverage, with AddressSanitizer and UndefinedBehaviorSanitizer), runs the named targets (every
# target under fuzz/ by default) side by side for SECONDS each, keeps crashing inputs in
# fuzz-out/<target>/, and merges the inputs that add coverage into fuzz/corpus/<target>/, the corpus
# the normal test run replays.
#
#   tools/fuzz.sh [TARGET ...] [SECONDS]      (SECONDS defaults to 600)
#   ORBRIX_FUZZ_JOBS=N limits how many targets run at once (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=600
targets=()
for argument in "$@"; do
  if [[ "$argument" =~ ^[0-9]+$ ]]; then
    seconds=$argument
  else
    targets+=("$argument")
  fi
done
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*.cpp; do
    name=$(basename "$source" .cpp)
    [ "$name" = replayMain ] || targets+=("$name")
  done
fi
for name in "${targets[@]}"; do
  if [ ! -f "fuzz/$name.cpp" ]; then
    echo "fuzz.sh: no fuzz target named '$name' (fuzz/$name.cpp)" >&2
    exit 2
  fi
done

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBRIX_FUZZ=ON \
  >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

fuzz_one() {
  local name=$1
  local corpus=fuzz/corpus/$name
  local out=fuzz-out/$name
  mkdir -p "$corpus" "$out/new"
  echo "fuzzing $name for ${seconds}s"
  local status=0
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -artifact_prefix="$out/" \
    "$out/new" "$corpus" >"$out/run.log" 2>&1 || status=$?
  # The committed corpus keeps its named inputs (seeds, and inputs that once failed) and, beside
  # them, the smallest set of found inputs that reaches all the coverage seen: libFuzzer's merge
  # into a folder that starts with the named inputs only. Crashing inputs stay in fuzz-out.
  local minimal=$out/minimal
  rm -rf "$minimal"
  mkdir -p "$minimal"
  find "$corpus" -maxdepth 1 -regextype posix-extended -type f ! -regex ".*/[0-9a-f]{40}" -exec cp {} "$minimal/" \;
  "$build/fuzz/fuzz_$name" -merge=1 "$minimal" "$corpus" "$out/new" >"$out/merge.log" 2>&1
  find "$corpus" -maxdepth 1 -regextype posix-extended -type f -regex ".*/[0-9a-f]{40}" -delete
  find "$minimal" -maxdepth 1 -regextype posix-extended -type f -regex ".*/[0-9a-f]{40}" -exec cp {} "$corpus/" \;
  rm -rf "$out/new" "$minimal"
  if [ $status -ne 0 ]; then
    echo "$name: the fuzzer stopped with status $status; see $out/run.log and the inputs in $out/" >&2
    return 1
  fi
  echo "$name: $(grep -o 'cov: [0-9]*' "$out/run.log" | tail -1), corpus of $(ls "$corpus" | wc -l) inputs"
}

jobs=${ORBRIX_FUZZ_JOBS:-$(nproc)}
failed=0
running=0
for name in "${targets[@]}"; do
  fuzz_one "$name" &
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ $running -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
