#!/usr/bin/env bash
# Installs what is missing, checks the window rule on the compiler's view of the code
# (scripts/window-rule.sh), builds with warnings as errors, runs the short pass on a real X server
# (tests/display: an Xvfb and openbox of its own for each of its parts), then each test executable
# once, headless, its cases shuffled in one process (GoogleTest prints the seed of the order:
# --gtest_random_seed=N replays it), the picture cases apart. Every pass runs even when one before
# it failed (the tests only on a build that succeeded); the run fails at the end, after the list of
# the cases skipped (a case skipped for want of a program fails when CI is set), naming the passes
# that failed. A run that runs no case fails. A failed or stopped display pass keeps its screens
# and logs in build/display-logs/PART, the last failed run's also in
# build/display-logs/PART-failed.
# Usage: bash scripts/test.sh [FILTER]
#   FILTER: a GoogleTest filter, for example 'Filiali.*' or '*Picture*': only those cases run,
#   in the executables that have one (headless; the display cases on their X server); a filter
#   that names no case fails.
set -euo pipefail
# From a clean environment first (the script runs again under it); no outside program before it.
here=${BASH_SOURCE[0]%/*}
[[ "$here" != "${BASH_SOURCE[0]}" ]] || here=.
source "$here/clean-env.sh" -- "$@"
source "$here/configure.sh"
cd "$here/.."
filter=${1:-}
# Each test executable adds its skipped cases to this list.
export SARVEL_SKIPS="$PWD/build/test-skips.txt"
mkdir -p build
: >"$SARVEL_SKIPS"
failed=()
bash scripts/setup.sh || failed+=("scripts/setup.sh")
# build/ configured afresh (scripts/configure.sh): a build folder configured by hand keeps nothing
# of its own.
built=false
if configure_build; then
    if cmake --build build -j "$(nproc)"; then
        built=true
    else
        failed+=("the build (no test run)")
    fi
else
    failed+=("the configure (no build, no test run)")
fi
# CTest reads a file of its own in the build folder that may leave tests out: none is kept.
rm -f build/CTestCustom.cmake build/CTestCustom.ctest
if $built && [ -z "$filter" ]; then
    # The window rule, on the compiler's view of the code (after the build: the moc files exist).
    bash scripts/window-rule.sh build || failed+=("the window rule")
    ctest --test-dir build --no-tests=error --output-on-failure -L display || failed+=("the display pass")
    QT_QPA_PLATFORM=offscreen ctest --test-dir build --no-tests=error --output-on-failure -j "$(nproc)" -LE display ||
        failed+=("the headless suite")
elif $built; then
    # Only the executables (display parts) with a case the filter names run (each fails where it
    # runs none): the display parts first, one at a time, then the others side by side.
    mapfile -t chosen < <(ctest --test-dir build --show-only=json-v1 | python3 -I -B scripts/filtered_tests.py "$filter")
    if [ ${#chosen[@]} -eq 0 ]; then
        echo "test.sh: no case matches the filter \"$filter\"" >&2
        failed+=("the cases (none matches)")
    else
        names=$(IFS='|'; echo "${chosen[*]}")
        if printf '%s\n' "${chosen[@]}" | grep -q '^display_'; then
            GTEST_FILTER=$filter ctest --test-dir build --no-tests=error --output-on-failure -L display \
                -R "^($names)\$" || failed+=("the display cases")
        fi
        if printf '%s\n' "${chosen[@]}" | grep -vq '^display_'; then
            GTEST_FILTER=$filter QT_QPA_PLATFORM=offscreen ctest --test-dir build --no-tests=error \
                --output-on-failure -j "$(nproc)" -LE display -R "^($names)\$" || failed+=("the cases")
        fi
    fi
fi
if [ -s "$SARVEL_SKIPS" ]; then
    echo "Cases skipped:"
    sort "$SARVEL_SKIPS"
fi
if [ ${#failed[@]} -gt 0 ]; then
    printf 'test.sh: %s failed\n' "${failed[@]}" >&2
    exit 1
fi
