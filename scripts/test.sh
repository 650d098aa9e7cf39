#!/usr/bin/env bash
# Installs what is missing, checks the window rule on the compiler's view of the code
# (scripts/window-rule.sh), builds with warnings as errors, runs the short pass on a real X server
# (tests/display: an Xvfb and openbox of its own), then each test executable once, headless, its
# cases shuffled in one process (GoogleTest prints the seed of the order: --gtest_random_seed=N
# replays it), the picture cases apart.
# Usage: bash scripts/test.sh [FILTER]
#   FILTER: a GoogleTest filter, for example 'Filiali.*' or '*Picture*': only those cases run,
#   headless.
set -euo pipefail
cd "$(dirname "$0")/.."
filter=${1:-}
bash scripts/setup.sh
# Optimised as the program is built, without debug information: less to compile and link.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DSARVEL_WERROR=ON -DSARVEL_TESTS_PER_EXECUTABLE=ON >/dev/null
cmake --build build -j "$(nproc)"
if [ -z "$filter" ]; then
    # The window rule, on the compiler's view of the code (after the build: the moc files exist).
    bash scripts/window-rule.sh build
fi
if [ -n "$filter" ]; then
    # The layering tests are no GoogleTest cases.
    GTEST_FILTER=$filter QT_QPA_PLATFORM=offscreen \
        ctest --test-dir build --output-on-failure -j "$(nproc)" -E '^layering' -LE display
else
    ctest --test-dir build --output-on-failure -L display
    QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$(nproc)" -LE display
fi
