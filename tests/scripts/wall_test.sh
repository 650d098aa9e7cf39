#!/usr/bin/env bash
# The wall between the windows and the data layer: each plant of tests/layering/muro is compiled as
# a unit of each window library named, with that library's own include path and flags (its first
# unit in the build's compile_commands.json). A plant whose first line says "// Refused: TEXT" must
# fail to compile with TEXT (an extended regular expression) in the compiler's words; a plant
# saying "// Compiles:" must compile, so that a broken setup is told from the wall. The compiles
# run side by side, as many at once as the processors the run may use (nproc); one line a plant and
# library, in order, then the failures counted.
# Usage: bash tests/scripts/wall_test.sh <build folder> <root of the tree> [<library>...]
#   no library named: every walled window library of the build (its include tree holds the shared
#   windows and not the data layer).
set -uo pipefail
# shellcheck source=tests/scripts/piante.sh
source "$(dirname "${BASH_SOURCE[0]}")/piante.sh"
build=$(cd "${1:?build folder}" && pwd)
root=$(cd "${2:?root of the tree}" && pwd)
shift 2
[ -f "$build/compile_commands.json" ] || { echo "FAIL: $build/compile_commands.json missing"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
if [ $# -eq 0 ]; then
    murate "$build"
    set -- "${murate[@]}"
fi
[ $# -gt 0 ] || { echo "FAIL: no window library"; exit 1; }

# The libraries' compile commands, their output and input left out: $work/LIBRARY.cmd; the Qt
# headers every plant's first include reads precompiled once ($work/LIBRARY.kit, taken with
# -include: each plant compiles as before, without reading them anew).
python3 "$(dirname "${BASH_SOURCE[0]}")/comandi.py" "$build" "$work" --kit "$@" || { echo "FAIL: the commands not read"; exit 1; }
libraries=()
for library in "$@"; do
    if [ ! -s "$work/$library.cmd" ]; then
        echo "FAIL: no unit of library $library in the build"
        failures=$((failures + 1))
        continue
    fi
    mapfile -d '' comando <"$work/$library.cmd"
    case " ${comando[*]} " in
        *"/include/$library "*) libraries+=("$library") ;;
        *)
            echo "FAIL: the command of $library has not its own include path"
            failures=$((failures + 1))
            ;;
    esac
done

# One plant compiled as a unit of one library: its line, "ok: ..." or "FAIL: ..." and the
# compiler's first errors.
compila() {
    local library=$1 pianta=$2 nome prima uscita esito atteso comando
    nome=$(basename "$pianta")
    prima=$(head -n 1 "$pianta")
    mapfile -d '' comando <"$work/$library.cmd"
    [ ! -s "$work/$library.kit" ] || comando+=(-include "$(cat "$work/$library.kit")")
    uscita=$(cd "$build" && LC_ALL=C "${comando[@]}" -fsyntax-only "$pianta" 2>&1)
    esito=$?
    case "$prima" in
        "// Refused: "*)
            atteso=${prima#// Refused: }
            if [ $esito -eq 0 ]; then
                echo "FAIL: $library: $nome compiles"
            elif ! grep -qE -- "$atteso" <<<"$uscita"; then
                echo "FAIL: $library: $nome fails otherwise than with \"$atteso\":"
                grep -m 3 'error' <<<"$uscita"
            else
                echo "ok: $library: $nome refused"
            fi
            ;;
        "// Compiles:"*)
            if [ $esito -ne 0 ]; then
                echo "FAIL: $library: $nome does not compile:"
                grep -m 5 'error' <<<"$uscita"
            else
                echo "ok: $library: $nome compiles"
            fi
            ;;
        *)
            echo "FAIL: $library: $nome says neither \"// Refused: \" nor \"// Compiles:\" on its first line"
            ;;
    esac
}

piante=("$root"/tests/layering/muro/*.cpp)
[ -f "${piante[0]}" ] || { echo "FAIL: no plant in tests/layering/muro"; exit 1; }
insieme=$(nproc 2>/dev/null || echo 2)
n=0
for library in "${libraries[@]}"; do
    for pianta in "${piante[@]}"; do
        while [ "$(jobs -rp | wc -l)" -ge "$insieme" ]; do
            wait -n
        done
        compila "$library" "$pianta" >"$work/esito.$(printf '%05d' $n)" 2>&1 &
        n=$((n + 1))
    done
done
wait
# Each compile's line, in the order they were started: one that left none is a failure too.
for ((k = 0; k < n; k++)); do
    esito="$work/esito.$(printf '%05d' $k)"
    if ! grep -qE '^(ok|FAIL): ' "$esito" 2>/dev/null; then
        echo "FAIL: compile $k left no result"
        cat "$esito" 2>/dev/null
        failures=$((failures + 1))
        continue
    fi
    cat "$esito"
    grep -q '^FAIL: ' "$esito" && failures=$((failures + 1))
done
echo "wall: $failures failure(s)"
[ "$failures" -eq 0 ]
