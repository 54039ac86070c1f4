#!/usr/bin/env bash
# CPU time and wake-ups of the window program while it idles with the simulated mouse connected, over
# SECONDS each (default 60): once with the window shown and nothing changing, once started hidden in
# the notification area. Wake-ups are the voluntary and involuntary context switches of all its
# threads (/proc/PID/task/*/status), counted from SETTLE seconds (default 40) after the start.
# Goals: CPU below 0.1 % of one core; 0 wake-ups a second.
# Usage: tests/bench/idle_cpu.sh [BUILD_DIR] (default build/dev); QT_QPA_PLATFORM is kept when set.
set -euo pipefail
build=${1:-build/dev}
seconds=${SECONDS_IDLE:-60}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# "TID SWITCHES" per thread.
switches() {
    for task in /proc/"$1"/task/*; do
        awk -v t="${task##*/}" '/^(non)?voluntary_ctxt_switches/ {s += $2} END {print t, s + 0}' \
            "$task/status" 2>/dev/null || true
    done
}
# Wake-ups between two lists: what each thread added (a thread that appeared counts whole); a thread
# that ended meanwhile took its count along and counts as one wake-up, its last.
wakeups() {
    awk 'NR == FNR {before[$1] = $2; next} {seen[$1] = 1; w += $2 - ($1 in before ? before[$1] : 0)}
         END {for (t in before) if (!(t in seen)) w++; print w + 0}' "$1" "$2"
}

failed=0
measure() { # NAME ARGS...
    local name=$1
    shift
    local data="$work/$name"
    mkdir -p "$data/run"
    chmod 700 "$data/run"
    # A private runtime folder: another running korvex of this user would take the start over.
    XDG_RUNTIME_DIR="$data/run" "$build/korvex" --simulate --data-dir "$data" "$@" >/dev/null 2>&1 &
    pid=$!
    # Start-up, the first status, and the toolkit's painting helper threads, which end 30 s after
    # their last use (a one-time wake-up each, not an idle cost).
    sleep "${SETTLE:-40}"
    if ! kill -0 $pid 2>/dev/null; then
        echo "$name: korvex ended during start-up" >&2
        failed=1
        return
    fi
    local t0 t1
    t0=$(ticks $pid)
    switches $pid >"$data/before"
    sleep "$seconds"
    t1=$(ticks $pid)
    switches $pid >"$data/after"
    kill $pid
    wait $pid 2>/dev/null || true
    pid=
    awk -v n="$name" -v t=$((t1 - t0)) -v w="$(wakeups "$data/before" "$data/after")" -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN {
        p = 100 * t / hz / s
        printf "%-7s idle CPU: %.3f %% of one core, wake-ups: %d in %d s (%.2f/s) (goals: below 0.1 %%, 0/s)\n", n, p, w, s, w / s
        exit (p >= 0.1 || w > 0) }' || failed=1
}

measure shown
measure hidden --hidden
exit $failed
