#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test case headless,
# in a random order.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSARVEL_WERROR=ON >/dev/null
cmake --build build -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --schedule-random -j "$(nproc)"
