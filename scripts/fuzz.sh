#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) in build-fuzz and runs
# them, one after another.
#   scripts/fuzz.sh [--seconds N] [--jobs J] [target...]   every target when none is named;
#                                                          600 seconds each unless told
#   scripts/fuzz.sh --list                                 the targets' names
# Each target starts from seed inputs made afresh and its dictionary; the corpus it grows is
# kept in build-fuzz/corpus/<target>, so a later run goes on from there. An input that makes a
# target fail is kept in build-fuzz/crashes/<target>/ and printed in hex, so a CI log holds it;
# the script then exits with 1. With --jobs, J copies of each target run at once.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-fuzz"
all=(fuzz_loading fuzz_boundaries fuzz_following fuzz_search fuzz_repair fuzz_utf16 fuzz_window fuzz_masks fuzz_pattern fuzz_archive)
seconds=600
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --list) printf '%s\n' "${all[@]}"; exit 0 ;;
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVELMORA_FUZZ=ON -DVELMORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "${VELMORA_JOBS:-$(nproc)}" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=0
for target in "${targets[@]}"; do
  echo "=== $target: $seconds s"
  # Seeds made afresh for each run (also when runs of different targets overlap).
  seeds="$build/seeds/$target"
  rm -rf "$seeds"
  bash "$here/tests/fuzz/make_seeds.sh" "$seeds"
  case $target in
    fuzz_masks) seed="$seeds/masks"; dict="$here/tests/fuzz/masks.dict" ;;
    fuzz_archive) seed="$seeds/archives"; dict="$here/tests/fuzz/text.dict" ;;
    *) seed="$seeds/texts"; dict="$here/tests/fuzz/text.dict" ;;
  esac
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1
           -dict="$dict" -artifact_prefix="$crashes/")
  [ "$jobs" -gt 1 ] && options+=(-fork="$jobs" -ignore_crashes=0)
  if ! "$build/tests/fuzz/$target" "${options[@]}" "$corpus" "$seed"; then
    failed=1
    for input in "$crashes"/*; do
      [ -f "$input" ] || continue
      echo "--- $target failed on $input ($(stat -c %s "$input") bytes):"
      od -An -v -tx1 "$input"
    done
  fi
done
exit $failed
