#!/usr/bin/env bash
# Sets up, builds and runs every test. Usage: scripts/test.sh [--asan|--tsan]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

mode="${1:-}"
# Line tables (-g1) are enough for the stack traces of a failing test and make the build a quarter
# faster. The sanitizer builds compile at -O1 (half the time of -O2 with UBSan) and leave out the
# benchmarks, which they would only slow down.
sanitized=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DKORVEX_BUILD_BENCHMARKS=OFF)
case "$mode" in
    "") build=build/test; extra=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG") ;;
    --asan) build=build/asan; extra=(-DKORVEX_SANITIZE=address "${sanitized[@]}") ;;
    # Qt is not built for ThreadSanitizer: the threaded code under test is the core and the device layer.
    --tsan) build=build/tsan; extra=(-DKORVEX_SANITIZE=thread -DKORVEX_BUILD_GUI=OFF "${sanitized[@]}") ;;
    *) echo "usage: $0 [--asan|--tsan]" >&2; exit 2 ;;
esac

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}"
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
# Undefined behaviour fails the test instead of only printing.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir "$build" --output-on-failure -j2
if [ "$mode" = --tsan ]; then
    # CTest runs one test per process, which hides races between the tests of one binary (a thread a
    # test leaves running, state one test leaves for the next): each test binary also runs whole.
    find "$build/tests" -maxdepth 2 -type f -name '*_tests' -perm -u+x | sort | while read -r binary; do
        echo "== $binary, all tests in one process"
        "$binary" --gtest_brief=1
    done
fi
