#!/usr/bin/env bash
# Checks the directions of the code and fails (exit 1) on the first kind of breach it finds:
#   - a file of src/ (whatever its name: a .inl too) includes a folder its own folder may not use (the table scripts/layers.txt:
#     platform at the bottom, then shared/servizi, shared/accesso, shared/finestre, model, the
#     subsystems);
#   - sqlite3 or QtSql appears outside src/platform/dao, in any file (its own tests, the benchmarks
#     and the SQLite extension tools/jettext excepted);
#   (a window that reaches the data layer does not compile: its include path holds neither; SQL text
#   in a window, and a catch block of src/ that passes its error over without a trace, are read
#   from the compiler's view of the code: scripts/window-rule.sh, run by scripts/test.sh after the
#   build, the one catch rule over every library).
# Usage: bash scripts/layering.sh [root of the tree]
set -uo pipefail
# From a clean environment (scripts/clean-env.sh: the script runs again under it).
here=${BASH_SOURCE[0]%/*}
[[ "$here" != "${BASH_SOURCE[0]}" ]] || here=.
source "$here/clean-env.sh" -- "$@"
here=$(cd "$here" && pwd)
root=${1:-$(cd "$here/.." && pwd)}
cd "$root" || exit 2

# The folders each folder of src/ may include besides its own: scripts/layers.txt (CMake builds
# each library's include path from the same table). Read from the tree being checked when it has
# one, so that a copy of the tree is checked against its own table.
table="$root/scripts/layers.txt"
[ -f "$table" ] || table="$here/layers.txt"
declare -A uses=()
default_uses=""
while IFS= read -r row; do
    row=${row%%#*}
    [[ "$row" == *:* ]] || continue
    folder=${row%%:*}
    folder=${folder//[[:space:]]/}
    read -ra list <<<"${row#*:}"
    list="${list[*]}"
    if [ "$folder" = "*" ]; then
        default_uses=$list
    else
        uses[$folder]=$list
    fi
done <"$table"

# The folders with a row of their own, the deepest first: a path inside one belongs to it, not to
# the folder around it (model/dati in model; CMake leaves such a folder out of the include path of
# a library that does not reach it).
mapfile -t row_folders < <(for f in "${!uses[@]}"; do echo "$f"; done | awk -F/ '{ print NF "\t" $0 }' | sort -rn | cut -f2-)

# The folder a path under src/ (or an include path) belongs to, in REPLY: the deepest folder with a
# row that holds it, else platform/X, shared/X, X/dati (a subsystem's table access, right under its
# folder) or X, whatever the depth of the file below it (X/porte/dati/ is X's, as CMake links it
# into X's include tree); "" for a bare file name.
folder_of() {
    local p=$1 rest f
    for f in "${row_folders[@]}"; do
        if [[ "$p" == "$f/"* ]]; then
            REPLY=$f
            return
        fi
    done
    rest=${p#*/}
    case "$p" in
        platform/*/* | shared/*/*) REPLY="${p%%/*}/${rest%%/*}" ;;
        */*)
            if [[ "$rest" == dati/* ]]; then
                REPLY="${p%%/*}/dati"
            else
                REPLY=${p%%/*}
            fi
            ;;
        *) REPLY="" ;;
    esac
}

errors=0
fail() {
    echo "layering: $*" >&2
    errors=$((errors + 1))
}

# The folders a folder may use: its row and, in turn, the rows of those (as CMake builds the
# include path), less the folders its own row (the "*" row for a folder not listed) names with a
# "-" (never reached, not even through another), in REPLY.
declare -A closure=()
uses_of() {
    local start=$1 f seen=" " todo
    if [ -n "${closure[$start]+set}" ]; then
        REPLY=${closure[$start]}
        return
    fi
    todo=("$start")
    while [ ${#todo[@]} -gt 0 ]; do
        f=${todo[0]}
        todo=("${todo[@]:1}")
        case "$seen" in *" $f "*) continue ;; esac
        seen="$seen$f "
        if [ -n "${uses[$f]+set}" ]; then
            read -ra more <<<"${uses[$f]}"
        else
            read -ra more <<<"$default_uses"
        fi
        for m in "${more[@]}"; do
            [[ "$m" == -* ]] || todo+=("$m")
        done
    done
    if [ -n "${uses[$start]+set}" ]; then
        read -ra more <<<"${uses[$start]}"
    else
        read -ra more <<<"$default_uses"
    fi
    for m in "${more[@]}"; do
        [[ "$m" == -* ]] && seen=${seen/" ${m#-} "/" "}
    done
    closure[$start]=$seen
    REPLY=$seen
}

# 1. Includes (one grep over the tree: "file:line:text").
while IFS=: read -r file line text; do
    rel=${file#src/}
    folder_of "$rel"
    own=$REPLY
    [ -n "$own" ] || continue # src/main.cpp starts the application and may use anything
    uses_of "$own"
    allowed=$REPLY
    inc=${text#*\"}
    inc=${inc%%\"*}
    # Includes are rooted at src/ and stay in the include path: an absolute path, or one that
    # climbs with ".." (through a linked folder and back), reaches past the folders a library may
    # use.
    case "/$inc/" in
        //*)
            fail "$file:$line includes \"$inc\": an absolute path (includes are rooted at src/)"
            continue
            ;;
        */../* | */./*)
            fail "$file:$line includes \"$inc\": a path through \"..\" or \".\" (includes are rooted at src/)"
            continue
            ;;
    esac
    folder_of "$inc"
    target=$REPLY
    [ -n "$target" ] || continue # a file of the same folder
    case "$allowed" in
        *" $target "*) ;;
        *)
            # An include under `#if __has_include` of itself is taken where the library's include
            # path holds the file, and left out where it does not (CMake decides).
            [ "$(sed -n "$((line - 1))p" "$file")" = "#if __has_include(\"$inc\")" ] ||
                fail "$file:$line includes \"$inc\": $own may not use $target"
            ;;
    esac
done < <(grep -rnIE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src | sort)

# 2. The SQLite engine belongs to the data layer (and no other SQL engine is used); the layer's
# visible face (platform/dao_values) names the statement a row is read from, and nothing else.
while IFS= read -r hit; do
    fail "$hit: sqlite3 outside src/platform/dao"
done < <(grep -rnIE 'sqlite3|QtSql|QSql' src tools tests \
    | grep -v -e '^src/platform/dao/' -e '^src/platform/dao_values/' -e '^tests/platform_dao/' -e '^tools/jettext/' -e '^tests/scripts/')

if [ "$errors" -gt 0 ]; then
    echo "layering: $errors breach(es)" >&2
    exit 1
fi
echo "layering: ok"
