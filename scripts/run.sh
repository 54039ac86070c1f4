#!/usr/bin/env bash
# Sets up, builds and runs the program: the window `korvex`, with the simulated mouse when no mouse
# (vendor 04f3) is connected. Arguments are passed on to the window program. Without a display it
# says so, writes a screenshot of the window to a file it names and runs `korvexctl status`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEX_BUILD_TESTS=OFF \
    -DKORVEX_BUILD_BENCHMARKS=OFF
cmake --build build/run

window=build/run/korvex
ctl=build/run/tools/korvexctl/korvexctl
options=()
# "devices" fails only when no node of the mouse's vendor and products exists at all.
if ! "$ctl" devices >/dev/null 2>&1; then
    echo "run.sh: no mouse connected (vendor 04f3); using the simulated mouse (--simulate)" >&2
    options+=(--simulate)
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    shot="$PWD/build/run/korvex-window.png"
    echo "run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open." >&2
    echo "run.sh: writing a screenshot of the window to $shot instead." >&2
    "$window" "${options[@]}" --screenshot "$shot" >/dev/null
    echo "Screenshot of the window: $shot"
    echo
    exec "$ctl" "${options[@]}" status
fi
exec "$window" "${options[@]}" "$@"
