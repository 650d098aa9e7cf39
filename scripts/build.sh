#!/usr/bin/env bash
# Installs what is missing, configures build/ as scripts/test.sh does (scripts/configure.sh: from a
# clean environment and a cache made afresh) and builds everything, or the TARGETs named.
# Usage: bash scripts/build.sh [TARGET...]
set -euo pipefail
here=${BASH_SOURCE[0]%/*}
[[ "$here" != "${BASH_SOURCE[0]}" ]] || here=.
source "$here/clean-env.sh" -- "$@"
source "$here/configure.sh"
cd "$here/.."
bash scripts/setup.sh
configure_build
if [ $# -gt 0 ]; then
    cmake --build build -j "$(nproc)" --target "$@"
else
    cmake --build build -j "$(nproc)"
fi
