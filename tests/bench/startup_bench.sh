#!/usr/bin/env bash
# Start-up to the first painted frame: the window program with the simulated mouse against a minimal
# Qt window of the same size that paints one scaled picture, both measured in this run (median of
# RUNS starts each). Goal: korvex takes at most 1.5 times as long. Then the same start with a macro
# library of 3,600 full macros (60 folders of 60, about 16 MB, written by the startup_bench program):
# the first frame must not wait for it, goal at most 50 ms added.
# Usage: tests/bench/startup_bench.sh [BUILD_DIR] (default build/dev); QT_QPA_PLATFORM is kept when
# set (run it under Xvfb or Wayland for a real display), else offscreen.
set -euo pipefail
build=${1:-build/dev}
runs=${RUNS:-15}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
data=$(mktemp -d)
library=$(mktemp -d)
trap 'rm -rf "$data" "$library"' EXIT

# Each program prints the time from its launch to its first painted frame (KORVEX_LAUNCH_NS): the
# orderly exit that follows is not part of the start.
median_ms() {
    local times=()
    for _ in $(seq "$runs"); do
        local ms
        ms=$(KORVEX_LAUNCH_NS=$(date +%s%N) "$@" 2>/dev/null | sed -n 's/^first frame after \([0-9]*\) ms$/\1/p')
        [ -n "$ms" ] || { echo "startup_bench.sh: $1 printed no first frame" >&2; exit 2; }
        times+=("$ms")
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

# The first start writes the default settings; measure the usual start after it.
"$build/korvex" --simulate --data-dir "$data" --quit-after-first-frame >/dev/null 2>&1
program=$(median_ms "$build/korvex" --simulate --data-dir "$data" --quit-after-first-frame)
minimal=$(median_ms "$build/tests/minimal_window" "$build/skins/resources/bitmap_364.png")
echo "korvex first frame: ${program} ms, minimal Qt window: ${minimal} ms (median of $runs, $QT_QPA_PLATFORM)"
status=0
awk -v p="$program" -v m="$minimal" 'BEGIN { r = p / m; printf "ratio %.2f (goal at most 1.50)\n", r; exit (r > 1.5) }' || status=1

"$build/korvex" --simulate --data-dir "$library" --quit-after-first-frame >/dev/null 2>&1
"$build/tests/startup_bench" --write-library "$library"
with_library=$(median_ms "$build/korvex" --simulate --data-dir "$library" --quit-after-first-frame)
echo "korvex first frame with a 3,600-macro library: ${with_library} ms"
awk -v l="$with_library" -v p="$program" 'BEGIN { d = l - p; printf "the library adds %d ms (goal at most 50)\n", d; exit (d > 50) }' || status=1
exit "$status"
