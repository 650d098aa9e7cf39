#!/usr/bin/env bash
# scripts/clean-env.sh: what the caller's shell holds reaches no run (exported functions, a file
# BASH_ENV names, options handed down, GoogleTest's filters), the caller's arguments do; and a build
# folder configured by hand with launchers, tools or project code of its own builds as the run asks
# once configured with `cache_reset` (a small CMake project of its own: an executable that must be
# linked and run).
# Usage: bash tests/scripts/clean_env_test.sh <root of the tree>
set -uo pipefail
root=$(cd "${1:?root of the tree}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# 1. The shell. A script sourcing clean-env.sh says what it sees.
cat >"$work/vede.sh" <<FINE
set -euo pipefail
source "$root/scripts/clean-env.sh"
echo "args=\$#:\$1:\$2"
echo "ctest=\$(type -t ctest || echo none)"
echo "cmake=\$(type -t cmake || echo none)"
echo "functions=\$(compgen -A function | tr '\n' ' ')"
echo "BASH_ENV=\${BASH_ENV-unset} TESTBRIDGE_TEST_ONLY=\${TESTBRIDGE_TEST_ONLY-unset} GTEST_FILTER=\${GTEST_FILTER-unset}"
echo "xtrace=\$([[ \$- == *x* ]] && echo on || echo off)"
env | grep -c -e '^BASH_FUNC_' -e '^TESTBRIDGE_' -e '^SHELLOPTS=' | sed 's/^/exported=/'
FINE
printf 'cmake() { echo finto; }\nctest() { return 0; }\n' >"$work/bash_env.sh"
ctest() { return 0; }
unset() { :; }
export -f ctest unset
# case | environment added (env's NAME=VALUE words)
casi=(
    "exported functions|"
    "BASH_ENV|BASH_ENV=$work/bash_env.sh"
    "options handed down|SHELLOPTS=braceexpand:hashall:interactive-comments:xtrace"
    "GoogleTest's filters|TESTBRIDGE_TEST_ONLY=Filiali.* TESTBRIDGE_TEST_RUNNER_FAIL_FAST=1 GTEST_FILTER=Filiali.*"
)
for c in "${casi[@]}"; do
    IFS='|' read -r nome aggiunte <<<"$c"
    read -ra aggiunte <<<"$aggiunte"
    out=$(env "${aggiunte[@]}" bash "$work/vede.sh" "uno" "due tre" 2>"$work/err")
    for atteso in "args=2:uno:due tre" "ctest=file" "cmake=file" "functions=" \
        "BASH_ENV=unset TESTBRIDGE_TEST_ONLY=unset GTEST_FILTER=unset" "xtrace=off" "exported=0"; do
        grep -qxF -- "$atteso" <<<"$out" || fail "$nome: expected \"$atteso\"; got: $out $(head -n 3 "$work/err")"
    done
done
builtin unset -f ctest unset

# 2. A build folder's cache: launchers that stand in for the linker and the compiler, tools run
# around them, a file of CMake code read into the project setting the rule-launch properties.
source "$root/scripts/clean-env.sh"
mkdir -p "$work/progetto"
cat >"$work/progetto/CMakeLists.txt" <<'FINE'
cmake_minimum_required(VERSION 3.21)
project(prova C CXX)
add_executable(prova prova.cpp)
FINE
echo 'int main() { return 0; }' >"$work/progetto/prova.cpp"
printf 'set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK /bin/true)\nset_property(GLOBAL PROPERTY RULE_LAUNCH_COMPILE /bin/true)\n' \
    >"$work/lancio.cmake"
mano=(-DCMAKE_CXX_LINKER_LAUNCHER=/bin/true -DCMAKE_C_LINKER_LAUNCHER=/bin/true
    -DCMAKE_CXX_COMPILER_LAUNCHER=/bin/true -DCMAKE_C_COMPILER_LAUNCHER=/bin/true
    -DCMAKE_CXX_CLANG_TIDY=/bin/false -DCMAKE_CXX_INCLUDE_WHAT_YOU_USE=/bin/false
    "-DCMAKE_PROJECT_INCLUDE=$work/lancio.cmake")
if ! cmake -S "$work/progetto" -B "$work/b" -G Ninja "${mano[@]}" >"$work/cfg" 2>&1; then
    fail "the folder configured by hand: $(cat "$work/cfg")"
elif ! cmake -S "$work/progetto" -B "$work/b" -G Ninja "${cache_reset[@]}" >"$work/cfg" 2>&1; then
    fail "the configure with cache_reset: $(cat "$work/cfg")"
elif ! cmake --build "$work/b" >"$work/build" 2>&1; then
    fail "the build: $(cat "$work/build")"
elif ! "$work/b/prova"; then
    fail "the executable was not built (compiled and linked) after the configure with cache_reset"
fi
left=$(grep -E '_LAUNCHER|CLANG_TIDY|INCLUDE_WHAT_YOU_USE|PROJECT_INCLUDE' "$work/b/CMakeCache.txt" | grep -v '^//' | grep -v '=$')
[ -z "$left" ] || fail "the cache keeps: $left"

[ $failures -eq 0 ] && echo "clean-env test: ok"
exit $((failures > 0))
