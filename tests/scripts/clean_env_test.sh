#!/usr/bin/env bash
# scripts/clean-env.sh: a run starts from an empty environment and a cache made afresh, whatever
# the caller holds. 1. A script sourcing clean-env.sh sees only the variables of the clean
# environment, the system's programs and its own arguments, under every plant (exported functions,
# a file BASH_ENV names, options handed down, GoogleTest's filters, the caller's PYTHONPATH with a
# sitecustomize.py that ends Python at once, a `ctest`, `cmake`, `python3` and `bash` earlier on
# PATH, LD_PRELOAD, a name no shell variable can carry). 2. A build folder configured by hand
# (launchers, tools, a link rule of /bin/true, project code) builds as the run asks once the run
# configures it; a cache the run left as it was is kept. 3. The scripts themselves under each plant: the window rule on a missing build
# folder fails, the layering check reports a breach, and scripts/test.sh, on a small project of its
# own whose test fails and whose executable of an earlier build passed, fails.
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

# The plants: programs earlier on PATH that pass without looking (`finto`), a sitecustomize.py that
# ends Python with status 0 before its script, a file for BASH_ENV.
mkdir -p "$work/bin" "$work/py"
for p in ctest cmake python3 bash grep; do
    printf '#!/bin/sh\necho finto\nexit 0\n' >"$work/bin/$p"
    chmod +x "$work/bin/$p"
done
echo 'import os; os._exit(0)' >"$work/py/sitecustomize.py"
printf 'cmake() { echo finto; }\nctest() { return 0; }\n' >"$work/bash_env.sh"
# case | environment added (env's NAME=VALUE words; PATH+ puts the plants' folder first)
casi=(
    "exported functions|"
    "BASH_ENV|BASH_ENV=$work/bash_env.sh"
    "options handed down|SHELLOPTS=braceexpand:hashall:interactive-comments:xtrace"
    "GoogleTest's filters|TESTBRIDGE_TEST_ONLY=Filiali.* GTEST_FILTER=Filiali.*"
    "the caller's PYTHONPATH|PYTHONPATH=$work/py"
    "programs earlier on PATH|PATH+"
    "a preloaded library|LD_PRELOAD=$work/nessuna.so"
    "a name no shell variable carries|a.b=1 SARVEL_ALTRO=1"
)
piantato() { # NAME ADDITIONS: env's words for the case, in REPLY (an array)
    local aggiunte
    read -ra aggiunte <<<"$2"
    REPLY=()
    for a in "${aggiunte[@]}"; do
        if [ "$a" = PATH+ ]; then
            REPLY+=("PATH=$work/bin:$PATH")
        else
            REPLY+=("$a")
        fi
    done
}

# 1. The shell. A script sourcing clean-env.sh says what it sees.
cat >"$work/vede.sh" <<FINE
set -euo pipefail
source "$root/scripts/clean-env.sh" CPU -- "\$@"
echo "args=\$#:\$1:\$2"
echo "ctest=\$(type -t ctest):\$(type -P ctest) cmake=\$(type -t cmake):\$(type -P cmake) bash=\$BASH"
echo "python=\$(python3 -I -c 'import sys; print(sys.executable)')"
echo "functions=\$(compgen -A function | tr '\n' ' ')"
echo "xtrace=\$([[ \$- == *x* ]] && echo on || echo off)"
echo "names=\$(env | cut -d= -f1 | sort | tr '\n' ' ')"
echo "CI=\${CI-unset} CPU=\${CPU-unset} LANG=\$LANG HOME=\$HOME USER=\$USER"
FINE
utente=$(id -un)
casa=$(getent passwd "$(id -u)" | cut -d: -f6)
ctest() { return 0; }
unset() { :; }
export -f ctest unset
for c in "${casi[@]}"; do
    IFS='|' read -r nome aggiunte <<<"$c"
    piantato "$nome" "$aggiunte"
    for ci in "" "false"; do
        out=$(env -u TERM -u CI -u CPU ${ci:+CI=$ci} CPU=2 "${REPLY[@]}" /bin/bash "$work/vede.sh" "uno" "due tre" \
            2>"$work/err")
        atteso_ci=unset
        [ -z "$ci" ] || atteso_ci=true
        for atteso in "args=2:uno:due tre" "ctest=file:/usr/bin/ctest cmake=file:/usr/bin/cmake bash=/bin/bash" \
            "python=/usr/bin/python3" "functions=clean_configure " "xtrace=off" \
            "names=$([ -z "$ci" ] || echo "CI ")CPU HOME LANG LOGNAME PATH PWD SHLVL USER _ " \
            "CI=$atteso_ci CPU=2 LANG=C.UTF-8 HOME=$casa USER=$utente"; do
            grep -qxF -- "$atteso" <<<"$out" || fail "$nome (CI=$ci): expected \"$atteso\"; got: $out $(head -n 3 "$work/err")"
        done
    done
done
# The caller's HOME and USER are not the account's.
out=$(env -u CPU HOME=/tmp USER=altro LOGNAME=altro CI=1 /bin/bash "$work/vede.sh" a b 2>&1)
grep -qxF "CI=true CPU=unset LANG=C.UTF-8 HOME=$casa USER=$utente" <<<"$out" ||
    fail "the caller's HOME and USER: $out"
builtin unset -f ctest unset

# 2. A build folder's cache: launchers that stand in for the linker and the compiler, tools run
# around them, a link rule that links nothing, a file of CMake code read into the project setting
# the rule-launch properties, flags that silence the warnings. A cache the run left as it was is
# kept (the compilers not sought again); one changed by hand is dropped.
mkdir -p "$work/progetto"
cat >"$work/progetto/CMakeLists.txt" <<'FINE'
cmake_minimum_required(VERSION 3.21)
project(prova C CXX)
add_executable(prova prova.cpp)
FINE
echo 'int main() { return 0; }' >"$work/progetto/prova.cpp"
printf 'set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK /bin/true)\nset_property(GLOBAL PROPERTY RULE_LAUNCH_COMPILE /bin/true)\n' \
    >"$work/lancio.cmake"
configura() { # clean_configure of the project into $work/b
    (cd "$work/progetto" && /bin/bash -c 'source "$1" --prefix && clean_configure "$2"' _ \
        "$root/scripts/clean-env.sh" "$work/b") >"$work/cfg" 2>&1
}
configura || fail "the run's configure: $(cat "$work/cfg")"
compilatore=$(ls "$work"/b/CMakeFiles/[0-9]*/CMakeCXXCompiler.cmake)
touch -d '-1 hour' "$compilatore"
prima=$(stat -c %Y "$compilatore")
configura || fail "the run's second configure: $(cat "$work/cfg")"
[ "$(stat -c %Y "$compilatore" 2>/dev/null)" = "$prima" ] || fail "a cache the run left as it was is made again"
mano=(-DCMAKE_CXX_LINKER_LAUNCHER=/bin/true -DCMAKE_C_LINKER_LAUNCHER=/bin/true
    -DCMAKE_CXX_COMPILER_LAUNCHER=/bin/true -DCMAKE_C_COMPILER_LAUNCHER=/bin/true
    -DCMAKE_CXX_CLANG_TIDY=/bin/false -DCMAKE_CXX_INCLUDE_WHAT_YOU_USE=/bin/false
    -DCMAKE_CXX_LINK_EXECUTABLE=/bin/true -DCMAKE_CXX_FLAGS=-w
    "-DCMAKE_PROJECT_INCLUDE=$work/lancio.cmake")
if ! cmake -S "$work/progetto" -B "$work/b" -G Ninja "${mano[@]}" >"$work/cfg" 2>&1; then
    fail "the folder configured by hand: $(cat "$work/cfg")"
elif ! configura; then
    fail "the run's configure after the one by hand: $(cat "$work/cfg")"
elif ! cmake --build "$work/b" >"$work/build" 2>&1; then
    fail "the build: $(cat "$work/build")"
elif ! "$work/b/prova"; then
    fail "the executable was not built (compiled and linked) after the run's configure"
fi
left=$(grep -E '/bin/true|/bin/false|lancio.cmake|=-w$' "$work/b/CMakeCache.txt")
[ -z "$left" ] || fail "the cache keeps: $left"

# 3. The scripts.
# The window rule on a build folder that does not exist cannot run: it fails under every plant.
for c in "${casi[@]}"; do
    IFS='|' read -r nome aggiunte <<<"$c"
    piantato "$nome" "$aggiunte"
    if out=$(env "${REPLY[@]}" /bin/bash "$root/scripts/window-rule.sh" "$work/nessuna" 2>&1) || [[ "$out" == *"window rule: ok"* ]]; then
        fail "window-rule.sh on a missing build folder with $nome passed: $out"
    fi
done
# The layering check on a tree of one breach (the data layer including the shared services) reports it.
mkdir -p "$work/strati/src/platform/dao" "$work/strati/scripts"
cp "$root/scripts/layers.txt" "$work/strati/scripts/"
echo '#include "shared/servizi/Formato.h"' >"$work/strati/src/platform/dao/rotto.cpp"
for c in "${casi[@]}"; do
    IFS='|' read -r nome aggiunte <<<"$c"
    piantato "$nome" "$aggiunte"
    if out=$(env "${REPLY[@]}" /bin/bash "$root/scripts/layering.sh" "$work/strati" 2>&1) ||
        [[ "$out" != *"rotto.cpp:1 includes \"shared/servizi/Formato.h\""* ]]; then
        fail "layering.sh on a breach with $nome: $out"
    fi
done
# scripts/test.sh on a project of its own: its test executable passed at an earlier build, the
# source now fails, and its build folder was configured by hand to link nothing. The installer
# and the window rule stand in for the tree's (they pass).
corsa="$work/corsa"
mkdir -p "$corsa/scripts"
cp "$root/scripts/test.sh" "$root/scripts/clean-env.sh" "$corsa/scripts/"
[ ! -f "$root/scripts/configure.sh" ] || cp "$root/scripts/configure.sh" "$corsa/scripts/"
printf '#!/usr/bin/env bash\nexit 0\n' >"$corsa/scripts/setup.sh"
printf '#!/usr/bin/env bash\necho "window rule: ok"\n' >"$corsa/scripts/window-rule.sh"
cat >"$corsa/CMakeLists.txt" <<'FINE'
cmake_minimum_required(VERSION 3.21)
project(corsa CXX)
enable_testing()
add_executable(caso caso.cpp)
add_test(NAME caso COMMAND caso)
add_test(NAME schermo COMMAND true)
set_tests_properties(schermo PROPERTIES LABELS display)
FINE
echo 'int main() { return 0; }' >"$corsa/caso.cpp"
# The executable passes as built (the build folder kept aside, put back before each case); its
# source fails, newer.
echo 'int main() { return 0; }' >"$corsa/caso.cpp"
(cd "$corsa" && cmake -S . -B build -G Ninja >/dev/null && cmake --build build >/dev/null && mv build build-passa) ||
    fail "the project's first build"
echo 'int main() { return 1; }' >"$corsa/caso.cpp"
touch -d '+1 minute' "$corsa/caso.cpp"
for c in "${casi[@]}" "a link rule of /bin/true in the cache|CACHE"; do
    IFS='|' read -r nome aggiunte <<<"$c"
    piantato "$nome" "$aggiunte"
    rm -rf "$corsa/build"
    cp -a "$corsa/build-passa" "$corsa/build"
    if [ "$aggiunte" = CACHE ]; then
        REPLY=()
        cmake -S "$corsa" -B "$corsa/build" -DCMAKE_CXX_LINK_EXECUTABLE=/bin/true >/dev/null
    fi
    if out=$(env "${REPLY[@]}" /bin/bash "$corsa/scripts/test.sh" 2>&1) || [[ "$out" != *"caso"*"Failed"* ]]; then
        fail "test.sh with a failing case and $nome passed or did not run it: $(tail -n 5 <<<"$out")"
    fi
done
# The scripts that build or run the tests run again from the clean environment first.
for s in .ci/run scripts/test.sh scripts/build.sh scripts/bench.sh scripts/layering.sh scripts/window-rule.sh; do
    grep -qE '^source "\$here/(\.\./scripts/)?clean-env\.sh" ([A-Z_]+ )*-- "\$@"$' "$root/$s" ||
        fail "$s does not start from the clean environment"
done

[ $failures -eq 0 ] && echo "clean-env test: ok"
exit $((failures > 0))
