#!/usr/bin/env bash
# Start-up to the first frame on the display: the window program with the simulated mouse against a
# minimal Qt window of the same size that paints one scaled picture, started in turn (interleaved, so
# both see the same load), median of RUNS starts each. Both report the same moment: the end of the
# first paint, after the toolkit has handed it to the window system; for korvex the frame measured is
# the first whose pixels equal what --screenshot renders (KORVEX_FIRST_FRAME_REFERENCE). Goal: korvex
# takes at most 2.0 times as long. Then the same start with a macro library of 3,600 full macros (60
# folders of 60, about 16 MB, written by the startup_bench program): the first frame must not wait
# for it, goal at most 50 ms added.
# Usage: tests/bench/startup_bench.sh [BUILD_DIR] (default build/dev); QT_QPA_PLATFORM is kept when
# set (run it under Xvfb or Wayland for a real display), else offscreen.
set -euo pipefail
build=${1:-build/dev}
runs=${RUNS:-15}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
library=$work/library
mkdir -p "$data" "$library" "$work/run"
chmod 700 "$work/run"
# A private runtime folder: another running korvex of this user would take the start over.
export XDG_RUNTIME_DIR=$work/run

# One start: the time from its launch (KORVEX_LAUNCH_NS) to its first frame, in ms.
start_ms() {
    local ms
    ms=$(KORVEX_LAUNCH_NS=$(date +%s%N) "$@" 2>/dev/null | sed -n 's/^first frame after \([0-9]*\) ms$/\1/p')
    [ -n "$ms" ] || { echo "startup_bench.sh: $1 printed no first frame" >&2; exit 2; }
    echo "$ms"
}
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# The first start writes the default settings; measure the usual start after it, against the render
# of the same folder.
prepare() { # FOLDER
    "$build/korvex" --simulate --data-dir "$1" --quit-after-first-frame >/dev/null 2>&1
    "$build/korvex" --simulate --data-dir "$1" --screenshot "$1/first-frame.png" >/dev/null
}
korvex() { # FOLDER
    KORVEX_FIRST_FRAME_REFERENCE="$1/first-frame.png" start_ms timeout 30 "$build/korvex" --simulate \
        --data-dir "$1" --quit-after-first-frame
}
minimal() { start_ms "$build/tests/minimal_window" "$build/skins/resources/bitmap_364.png"; }

prepare "$data"
: >"$work/program"
: >"$work/minimal"
for _ in $(seq "$runs"); do
    korvex "$data" >>"$work/program"
    minimal >>"$work/minimal"
done
program=$(median <"$work/program")
floor=$(median <"$work/minimal")
echo "korvex first frame: ${program} ms, minimal Qt window: ${floor} ms (median of $runs, interleaved, $QT_QPA_PLATFORM)"
status=0
awk -v p="$program" -v m="$floor" 'BEGIN { r = p / m; printf "ratio %.2f (goal at most 2.00)\n", r; exit (r > 2.0) }' || status=1

prepare "$library"
"$build/tests/startup_bench" --write-library "$library"
: >"$work/with_library"
: >"$work/without"
for _ in $(seq "$runs"); do
    korvex "$library" >>"$work/with_library"
    korvex "$data" >>"$work/without"
done
with_library=$(median <"$work/with_library")
without=$(median <"$work/without")
echo "korvex first frame with a 3,600-macro library: ${with_library} ms (without: ${without} ms)"
awk -v l="$with_library" -v p="$without" 'BEGIN { d = l - p; printf "the library adds %d ms (goal at most 50)\n", d; exit (d > 50) }' || status=1
exit "$status"
