#!/usr/bin/env bash
# Runs the monkey (tests/qt/monkey) on fresh seeds for a bounded time: the program's window
# offscreen under a seeded random person. Each seed is printed before it runs; a failing seed
# prints its steps, so that the run can be repeated with --seed and --steps, or --replay.
#   scripts/monkey.sh [--build DIR] [--seeds N] [--seconds S]   N seeds of S seconds each
#                                                                (4 of 40 unless told) in the
#                                                                build DIR (build-sanitize)
# The build must hold velmora_monkey: test.sh --sanitize makes it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-sanitize"
seeds=4
seconds=40
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    *) echo "monkey.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
monkey="$build/tests/qt/monkey/velmora_monkey"
[ -x "$monkey" ] || { echo "monkey.sh: no $monkey; build it first (test.sh --sanitize)" >&2; exit 2; }

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
for ((i = 0; i < seeds; i++)); do
  seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
  echo "=== monkey seed $seed: $seconds s"
  # A step may take long under the sanitizers; a hung window is reported after 5 minutes.
  if ! "$monkey" --seed "$seed" --seconds "$seconds" --step-limit 300; then
    echo "=== monkey seed $seed FAILED"
    failed=1
  fi
done
exit $failed
