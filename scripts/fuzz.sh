#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) and runs each for a bounded
# time from its committed seed corpus. Fails on the first finding; the crashing input is kept in
# build/fuzz/findings/. Usage: scripts/fuzz.sh [seconds per target, default 30]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh clang libclang-rt-14-dev

seconds="${1:-30}"
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DKORVEX_BUILD_GUI=OFF -DKORVEX_FUZZ=ON
cmake --build "$build" --target fuzzers

mkdir -p "$build/findings"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
while read -r target; do
    # New inputs go to a scratch folder; the committed seeds are only read.
    work="$build/corpus/$target"
    log="$build/$target.log"
    mkdir -p "$work"
    echo "== $target: ${seconds} s"
    status=0
    "$build/tests/fuzz/${target}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" "$work" "tests/data/corpus/$target" >"$log" 2>&1 ||
        status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log" >&2
        echo "fuzz target $target found a fault (exit $status); the input is in $build/findings/" >&2
        exit 1
    fi
    grep -E "stat::number_of_executed_units|stat::new_units_added" "$log" | sed 's/^/   /'
done <"$build/tests/fuzz/fuzz_targets.txt"
echo "fuzzing: every target ran ${seconds} s without a finding"
