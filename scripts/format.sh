#!/usr/bin/env bash
# Applies .clang-format to the C++ sources of src, tests, tools and bench, in place.
# Usage: bash scripts/format.sh [--check]   (--check: changes nothing, fails when a file would change)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[ "${1:-}" = --check ] && mode=(--dry-run --Werror)
git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' \
    'bench/*.cpp' 'bench/*.h' | xargs -0 -r clang-format --style=file "${mode[@]}"
