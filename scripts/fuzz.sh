#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (with AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# each for a short, bounded time over its committed seed corpus. New inputs go to a scratch folder, so
# the committed corpus stays as it is.
#
# The time per input is bounded by the input's size: inputs are cut at 16 KiB and every reader is linear
# in its input. Inputs may use that length from the start (-len_control=0): files of many records are
# where counts and framing go wrong. The slowest shapes known at that size (one long old-style date, a file of hundreds of
# old-style dates) take under 0.1 s with the sanitizers; the timeout of 10 s per input is far above that,
# so it reports only a real hang (for example a reader that became quadratic), never a busy machine.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-40}
# A fixed seed makes CI explore the same inputs in the same order on every run, so a run on a slower
# machine covers a prefix of what a longer run with the same seed has already checked. FUZZ_SEED=0 lets
# libFuzzer choose (for longer exploratory runs).
seed=${FUZZ_SEED:-1}
dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELANTRY_FUZZ=ON \
    -DVELANTRY_SANITIZE=ON -DVELANTRY_TESTS=OFF -DVELANTRY_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target fuzz_storage
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
log="$scratch/fuzz.log"
mkdir "$scratch/corpus"
cp fuzz/corpus/* "$scratch/corpus"/
if ! ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "$dir"/bin/fuzz_storage -max_total_time="$seconds" -seed="$seed" -max_len=16384 -len_control=0 -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$dir/" "$scratch/corpus" >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "fuzzing found a failure; the input is in $dir/" >&2
    exit 1
fi
grep -E '^(Done|stat::)' "$log"
echo "fuzzing passed"
