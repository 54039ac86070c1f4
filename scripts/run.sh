#!/usr/bin/env bash
# Sets up, builds and runs the program. Until the window exists this runs the command-line tool
# korvexctl: with the arguments given, or "status" and "profile show" when there are none. When no
# mouse (vendor 04f3) is connected it runs against the simulated mouse and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEX_BUILD_TESTS=OFF \
    -DKORVEX_BUILD_BENCHMARKS=OFF
cmake --build build/run

ctl=build/run/tools/korvexctl/korvexctl
options=()
# "devices" fails only when no node of the mouse's vendor and products exists at all.
if ! "$ctl" devices >/dev/null 2>&1; then
    echo "run.sh: no mouse connected (vendor 04f3); using the simulated mouse (--simulate)" >&2
    options+=(--simulate)
fi

if [ $# -gt 0 ]; then
    exec "$ctl" "${options[@]}" "$@"
fi
status=0
"$ctl" "${options[@]}" status || status=$?
echo
"$ctl" "${options[@]}" profile show || status=$?
exit "$status"
