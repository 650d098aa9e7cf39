#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test case headless,
# in a random order; then the pass on a real X server (tests/display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Optimised as the program is built, without debug information: less to compile and link.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DSARVEL_WERROR=ON >/dev/null
cmake --build build -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --schedule-random -j "$(nproc)" -LE display
# The short pass on a real X server with a window manager (its own Xvfb and openbox).
ctest --test-dir build --output-on-failure -L display
