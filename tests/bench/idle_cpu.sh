#!/usr/bin/env bash
# CPU time of the window program while it idles with the simulated mouse connected and the window
# shown, over SECONDS (default 60). Goal: below 0.1 % of one core.
# Usage: tests/bench/idle_cpu.sh [BUILD_DIR] (default build/dev); QT_QPA_PLATFORM is kept when set.
set -euo pipefail
build=${1:-build/dev}
seconds=${SECONDS_IDLE:-60}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
data=$(mktemp -d)
"$build/korvex" --simulate --data-dir "$data" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$data"' EXIT
sleep 5 # start-up and the first status
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { p = 100 * t / hz / s; printf "idle CPU: %.3f %% of one core over %d s (goal below 0.1 %%)\n", p, s; exit (p >= 0.1) }'
