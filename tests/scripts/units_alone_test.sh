#!/usr/bin/env bash
# scripts/units_alone.py on a small project of its own built in batches: a file that uses a header
# only the file before it in its batch includes builds there, and is refused alone, named; once it
# includes what it uses, the check passes; a build without batches gives it nothing to look at, and
# it fails.
# Usage: bash tests/scripts/units_alone_test.sh <root of the tree>
set -uo pipefail
root=$(cd "${1:?root of the tree}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
mkdir -p "$work/p/src"
cat >"$work/p/CMakeLists.txt" <<'FINE'
cmake_minimum_required(VERSION 3.21)
project(lotti CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
add_library(lotti STATIC src/Primo.cpp src/Secondo.cpp src/Terzo.cpp)
set_target_properties(lotti PROPERTIES UNITY_BUILD_BATCH_SIZE 8)
target_include_directories(lotti PRIVATE src)
FINE
printf '#pragma once\ninline const int kStampato = 1;\n' >"$work/p/src/Tracciato.h"
printf '#include "Tracciato.h"\nint Primo() { return kStampato; }\n' >"$work/p/src/Primo.cpp"
printf 'int Secondo() { return kStampato + 1; }\n' >"$work/p/src/Secondo.cpp"
printf 'int Terzo() { return 3; }\n' >"$work/p/src/Terzo.cpp"
configura() { # ON|OFF
    rm -rf "$work/b"
    cmake -S "$work/p" -B "$work/b" -G Ninja -DCMAKE_UNITY_BUILD="$1" >"$work/cfg" 2>&1 &&
        cmake --build "$work/b" >>"$work/cfg" 2>&1
}
controlla() {
    out=$(python3 -I "$root/scripts/units_alone.py" "$work/b" -j 2 2>&1)
}
configura ON || fail "the batches do not build: $(cat "$work/cfg")"
if controlla || [[ "$out" != *"src/Secondo.cpp does not compile alone"* ]] || [[ "$out" == *Terzo.cpp\ does* ]]; then
    fail "a file using what its batch mate includes: $out"
fi
printf '#include "Tracciato.h"\nint Secondo() { return kStampato + 1; }\n' >"$work/p/src/Secondo.cpp"
configura ON || fail "the batches do not build: $(cat "$work/cfg")"
controlla || fail "every file includes what it uses: $out"
[[ "$out" == *"2 files of a batch compiled alone, 0 failed"* ]] || fail "the files looked at: $out"
configura OFF || fail "the build without batches: $(cat "$work/cfg")"
controlla && fail "a build without batches passed: $out"
[ $failures -eq 0 ] && echo "units_alone test: ok"
exit $((failures > 0))
