#!/usr/bin/env bash
# Sets up, builds and runs the program. Until the window exists this runs the closest working thing:
# the packet dump of the default profile (every setting as the exact bytes sent to the mouse).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEX_BUILD_TESTS=OFF
cmake --build build/run
exec build/run/tools/korvex-packets "$@"
