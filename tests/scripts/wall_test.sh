#!/usr/bin/env bash
# The wall between the windows and the data layer: each plant of tests/layering/muro is compiled as
# a unit of each window library named, with that library's own include path and flags (its first
# unit in the build's compile_commands.json). A plant whose first line says "// Refused: TEXT" must
# fail to compile with TEXT (an extended regular expression) in the compiler's words; a plant
# saying "// Compiles:" must compile, so that a broken setup is told from the wall.
# Usage: bash tests/scripts/wall_test.sh <build folder> <root of the tree> <library>...
set -uo pipefail
build=$(cd "${1:?build folder}" && pwd)
root=$(cd "${2:?root of the tree}" && pwd)
shift 2
[ $# -gt 0 ] || { echo "FAIL: no window library named"; exit 1; }
[ -f "$build/compile_commands.json" ] || { echo "FAIL: $build/compile_commands.json missing"; exit 1; }
failures=0
for library in "$@"; do
    # The library's compile command, its output and input left out.
    mapfile -d '' comando < <(python3 - "$build/compile_commands.json" "$library" <<'PY'
import json, shlex, sys
units = json.load(open(sys.argv[1]))
mark = "CMakeFiles/%s.dir/" % sys.argv[2]
for u in units:
    args = u.get("arguments") or shlex.split(u["command"])
    if not any(mark in a for a in args):
        continue
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c", "-MF", "-MT"):
            skip = True
            continue
        if a in ("-MD", "-MMD"):
            continue
        out.append(a)
    sys.stdout.write("\0".join(out) + "\0")
    break
PY
    )
    if [ ${#comando[@]} -eq 0 ]; then
        echo "FAIL: no unit of library $library in the build"
        failures=$((failures + 1))
        continue
    fi
    case " ${comando[*]} " in
        *"/include/$library "*) ;;
        *)
            echo "FAIL: the command of $library has not its own include path"
            failures=$((failures + 1))
            continue
            ;;
    esac
    for pianta in "$root"/tests/layering/muro/*.cpp; do
        nome=$(basename "$pianta")
        prima=$(head -n 1 "$pianta")
        uscita=$(cd "$build" && LC_ALL=C "${comando[@]}" -fsyntax-only "$pianta" 2>&1)
        esito=$?
        case "$prima" in
            "// Refused: "*)
                atteso=${prima#// Refused: }
                if [ $esito -eq 0 ]; then
                    echo "FAIL: $library: $nome compiles"
                    failures=$((failures + 1))
                elif ! grep -qE -- "$atteso" <<<"$uscita"; then
                    echo "FAIL: $library: $nome fails otherwise than with \"$atteso\":"
                    grep -m 3 'error' <<<"$uscita"
                    failures=$((failures + 1))
                else
                    echo "ok: $library: $nome refused"
                fi
                ;;
            "// Compiles:"*)
                if [ $esito -ne 0 ]; then
                    echo "FAIL: $library: $nome does not compile:"
                    grep -m 5 'error' <<<"$uscita"
                    failures=$((failures + 1))
                else
                    echo "ok: $library: $nome compiles"
                fi
                ;;
            *)
                echo "FAIL: $nome says neither \"// Refused: \" nor \"// Compiles:\" on its first line"
                failures=$((failures + 1))
                ;;
        esac
    done
done
echo "wall: $failures failure(s)"
[ "$failures" -eq 0 ]
